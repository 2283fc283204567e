#!/usr/bin/env bash
# Remakes every picture under docs/ from the build trees, or checks them against a fresh render.
#
#   tools/docs_pictures.sh [--build DIR]                  remake them all in docs/
#   tools/docs_pictures.sh --check [--build DIR]          the twin's plots, rendered aside
#   tools/docs_pictures.sh --check-window [--build DIR]   the window's screenshots, aside
#
# A check fails, naming the pictures, unless each fresh render equals the committed file
# byte for byte. The twin's plots (sweep-samples.png, sweep-codecs.png) are drawn by our own
# code with the DejaVu font the window's packages install, the same bytes on every run
# (Docs.Pictures). The window's screenshots (tools/screenshot*.sh, under Xvfb) come out the
# same on every run of one machine but for zoom-window.png, which is remade and never
# compared (Docs.WindowPictures checks the rest). The page's screenshots, on a desktop and
# on a phone (tests/web/page_test.py, headless Chromium), are remade when build-web/page is
# there (bash tools/web.sh --build), never compared. DIR is the default build (default build/).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build
check=
while (($#)); do
    case "$1" in
        --check) check=plots ;;
        --check-window) check=window ;;
        --build) build=$(cd "$2" && pwd); shift ;;
        *) echo "usage: $0 [--check|--check-window] [--build DIR]" >&2; exit 1 ;;
    esac
    shift
done
twin=$build/src/cli/wavebench-cli
[ -x "$twin" ] || { echo "no twin at $twin: build first (cmake --build --preset default)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Fails naming the pictures of the list ("NAME" in docs/ against FOLDER/NAME) that differ.
compare() {
    local folder=$1 stale=()
    shift
    for name in "$@"; do
        if cmp -s "$folder/$name" "docs/$name"; then
            echo "docs/$name: the same as a fresh render"
        else
            stale+=("docs/$name")
        fi
    done
    if ((${#stale[@]})); then
        echo "stale: ${stale[*]} differ from a fresh render; remake them with bash tools/docs_pictures.sh"
        exit 1
    fi
}

# The window's pictures under Xvfb into FOLDER, each script with its own default sample.
window_pictures() {
    local folder=$1
    WAVEBENCH=$build/src/workbench/wavebench SCREENSHOT=$folder/screenshot.png \
        bash tools/screenshot.sh
    for script in screenshot_views screenshot_lesson screenshot_jpeg screenshot_projector; do
        WAVEBENCH=$build/src/workbench/wavebench PICTURES=$folder bash "tools/$script.sh"
    done
}
window_compared=(screenshot.png inspector.png magnitude-view.png english.png jpeg-beside.png)

cd "$repo"
if [ "$check" = window ]; then
    for tool in Xvfb xdotool import convert; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (tools/install-deps.sh installs it)"; exit 77; }
    done
    window_pictures "$scratch" >/dev/null
    compare "$scratch" "${window_compared[@]}"
    exit 0
fi

# The commands beside each plot in docs/twin.md, run from the checkout's root.
mkdir -p "$scratch/samples" "$scratch/codecs"
"$twin" sweep samples --out "$scratch/samples" >/dev/null
"$twin" sweep samples --codecs wavebench,jpeg,jpeg2000,webp --out "$scratch/codecs" >/dev/null
cp "$scratch/samples/sweep.png" "$scratch/sweep-samples.png"
cp "$scratch/codecs/sweep.png" "$scratch/sweep-codecs.png"
if [ "$check" = plots ]; then
    compare "$scratch" sweep-samples.png sweep-codecs.png
    exit 0
fi

cp "$scratch/sweep-samples.png" "$scratch/sweep-codecs.png" docs/
echo "docs/sweep-samples.png docs/sweep-codecs.png"
window_pictures "$repo/docs"

if [ -d build-web/page ]; then
    /usr/bin/python3 tests/web/page_test.py --page build-web/page --twin "$twin" \
        --screenshot docs/web-screenshot.png --phone-screenshot docs/phone.png
else
    echo "docs/web-screenshot.png and docs/phone.png left as they are: no build-web/page" \
        "(bash tools/web.sh --build)"
fi
