#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix and checks what a distribution checks:
# every file of the desktop integration in its place, the desktop entry clean under
# desktop-file-validate, the metainfo and the whole tree clean under appstreamcli (no
# infos either), the man pages clean under man's warnings and the twin's man page naming
# every option its --help names. Exit status 77 (a skipped test) if a validator is missing.
#   check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
app_id=io.github.wavebench.wavebench

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (tools/install-deps.sh installs it)"
        exit 77
    fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
need() {
    [ -s "$prefix/$1" ] || fail "$1 is not installed"
}

need bin/wavebench
need bin/wavebench-cli
desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
need "$desktop"
need "$metainfo"
need share/man/man1/wavebench.1
need share/man/man1/wavebench-cli.1

# Icons: a PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x$size/apps/$app_id.png
    need "$icon"
    [ -s "$prefix/$icon" ] || continue
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$prefix/$icon")
    width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$width x $height" = "$size x $size" ] || fail "$icon is $width x $height"
done
svg=share/icons/hicolor/scalable/apps/$app_id.svg
need "$svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$prefix/$svg" || fail "$svg is not an SVG"

# The samples, byte for byte, where the menu entry starts the window.
samples=$prefix/share/wavebench/samples
for picture in "$source"/samples/*; do
    cmp -s "$picture" "$samples/$(basename "$picture")" ||
        fail "sample $(basename "$picture") is not installed as it is"
done
key() {
    sed -n "s/^$1=//p" "$prefix/$desktop"
}
[ "$(key Path)" = "$samples" ] || fail "Path=$(key Path) is not the installed samples ($samples)"
[ "$(key Exec)" = "\"$prefix/bin/wavebench\"" ] || fail "Exec=$(key Exec) is not the installed program"
[ "$(key Icon)" = "$app_id" ] || fail "Icon=$(key Icon)"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"

# Clean means no finding at all, hints and infos included.
output=$(desktop-file-validate "$prefix/$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$output" ] || fail "desktop-file-validate: $output"
for check in "validate --no-net --pedantic $prefix/$metainfo" "validate-tree --no-net --pedantic $prefix"; do
    # shellcheck disable=SC2086  # the words of the check are meant to split
    output=$(appstreamcli $check 2>&1) || fail "appstreamcli $check failed"
    if grep -qE '^[EWIP]: ' <<<"$output"; then fail "appstreamcli $check: $output"; fi
done

for page in wavebench wavebench-cli; do
    output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
    [ -z "$output" ] || fail "man --warnings $page.1: $output"
done

# The twin's man page and its help (--help and sweep --help) name the same options.
options() {
    grep -oE -- '(^|[^a-z-])--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u
}
help_options=$({ "$prefix/bin/wavebench-cli" --help; "$prefix/bin/wavebench-cli" sweep --help; } |
    options)
page_options=$(sed 's/\\-/-/g' "$prefix/share/man/man1/wavebench-cli.1" | options)
if [ "$help_options" != "$page_options" ]; then
    fail "options of --help and wavebench-cli.1 differ: $(diff <(echo "$help_options") \
        <(echo "$page_options") | grep '^[<>]' | tr '\n' ' ')"
fi

if ((failures)); then
    exit 1
fi
echo "installed tree in a temporary prefix: every file present, all validators clean"
