#!/usr/bin/env bash
# Remakes every picture under docs/ from the build trees, or checks the ones the twin draws.
#
#   tools/docs_pictures.sh [--build DIR]           remake them all in docs/
#   tools/docs_pictures.sh --check [--build DIR]   remake the twin's plots in a scratch folder
#                                                  and fail unless they equal docs/ byte for byte
#
# The twin's plots (sweep-samples.png, sweep-codecs.png) are drawn by our own code with the
# DejaVu font the window's packages install, so they are the same bytes on every run; the
# Docs.Pictures test runs --check. The window's screenshots (tools/screenshot*.sh, under
# Xvfb) and the page's (tests/web/page_test.py, headless Chromium) depend on the X server,
# the font rasteriser and the browser, so they are remade here but never compared.
# DIR is the default build (default build/); the page's screenshot needs build-web/
# (bash tools/web.sh --build) and is left as it is without it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build
check=false
while (($#)); do
    case "$1" in
        --check) check=true ;;
        --build) build=$(cd "$2" && pwd); shift ;;
        *) echo "usage: $0 [--check] [--build DIR]" >&2; exit 1 ;;
    esac
    shift
done
twin=$build/src/cli/wavebench-cli
[ -x "$twin" ] || { echo "no twin at $twin: build first (cmake --build --preset default)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The commands beside each plot in docs/twin.md, run from the checkout's root.
cd "$repo"
"$twin" sweep samples --out "$scratch/samples" >/dev/null
"$twin" sweep samples --codecs wavebench,jpeg,jpeg2000,webp --out "$scratch/codecs" >/dev/null
plots=("samples:sweep-samples.png" "codecs:sweep-codecs.png")

if $check; then
    stale=()
    for plot in "${plots[@]}"; do
        fresh=$scratch/${plot%%:*}/sweep.png
        committed=docs/${plot#*:}
        if cmp -s "$fresh" "$committed"; then
            echo "$committed: the same as a fresh render"
        else
            stale+=("$committed")
        fi
    done
    if ((${#stale[@]})); then
        echo "stale: ${stale[*]} differ from a fresh render; remake them with bash tools/docs_pictures.sh"
        exit 1
    fi
    exit 0
fi

for plot in "${plots[@]}"; do
    cp "$scratch/${plot%%:*}/sweep.png" "docs/${plot#*:}"
    echo "docs/${plot#*:}"
done

# The window's pictures, under Xvfb, each script with its own default sample.
export WAVEBENCH=$build/src/workbench/wavebench
SCREENSHOT=$repo/docs/screenshot.png bash tools/screenshot.sh
bash tools/screenshot_views.sh
bash tools/screenshot_lesson.sh
bash tools/screenshot_jpeg.sh

# The page's, when the web build is there.
if [ -d build-web/page ]; then
    python3 tests/web/page_test.py --page build-web/page --twin "$twin" \
        --screenshot docs/web-screenshot.png
    echo "docs/web-screenshot.png"
else
    echo "docs/web-screenshot.png left as it is: no build-web/page (bash tools/web.sh --build)"
fi
