#!/usr/bin/env bash
# Checks the Debian packages that tools/package.sh built into DIST as a lab's machine would
# get them: lintian finds no error or warning, apt-get installs them, the twin, the module
# and the window work from a bare environment (no PATH beyond the system's, no
# PYTHONPATH, a fresh folder), and apt-get purge leaves no file of theirs behind. Needs
# root (or sudo): it installs into /usr. With a reference twin (the build tree's), the
# installed twin's results on every installed sample must be the same bytes.
#   check_packages.sh DIST [REFERENCE_TWIN]
set -euo pipefail
dist=$1
reference=${2:+$(realpath "$2")}
source=$(cd "$(dirname "$0")/../.." && pwd)
packages=(wavebench wavebench-cli python3-wavebench)
app_id=io.github.wavebench.wavebench
version=$(bash "$source/tests/install/check_debian_version.sh" "$source")
arch=$(dpkg --print-architecture)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# apt-get's and dpkg's progress only when they fail.
apt_get() {
    local log
    log=$(mktemp)
    if ! DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 \
        -y -qq "$@" >"$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        echo "apt-get $* failed"
        return 1
    fi
    rm -f "$log"
}
installed() {
    local package
    for package in "${packages[@]}"; do
        if dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -qv '^unknown ok not-installed$'; then
            echo "$package"
        fi
    done
    return 0
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

debs=()
for package in "${packages[@]}"; do
    deb=$dist/${package}_${version}_$arch.deb
    [ -f "$deb" ] || { echo "no $deb: run tools/package.sh first"; exit 1; }
    debs+=("$(realpath "$deb")")
done

# Lintian as the archive runs it: every error and warning fails (an accepted warning is
# overridden, with its reason, in debian/PACKAGE.lintian-overrides).
echo "lintian ${debs[*]##*/}"
if ! lintian --fail-on error,warning --info "${debs[@]}"; then
    fail "lintian reports errors or warnings"
fi

# A run that stopped half-way may have left them installed; the check starts without them.
if [ -n "$(installed)" ]; then
    echo "purging the packages a previous run left installed: $(installed | tr '\n' ' ')"
    mapfile -t left_installed < <(installed)
    apt_get purge "${left_installed[@]}"
fi

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
    if [ -n "${window_pid:-}" ]; then kill "$window_pid" 2>/dev/null || true; fi
    if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    local still
    mapfile -t still < <(installed)
    if ((${#still[@]})); then apt_get purge "${still[@]}" >/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# What bears the programs' name on the system before: after the purge it must be the same.
named() {
    { find /usr /etc /var/lib /var/cache /opt -xdev -ipath '*wavebench*' 2>/dev/null || true; } | sort
}
named >"$work/named-before"

echo "apt-get install ${debs[*]##*/}"
apt_get install "${debs[@]}"
for package in "${packages[@]}"; do
    [ "$(dpkg-query -W -f='${Version}' "$package")" = "$version" ] ||
        fail "$package is installed at $(dpkg-query -W -f='${Version}' "$package"), not $version"
    dpkg-query -L "$package" >"$work/files-$package"
done

# A bare environment: the system's PATH, a fresh home and folder, nothing else.
bare() {
    (cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$@")
}
mkdir "$work/cwd" "$work/home"

samples=/usr/share/wavebench/samples
output=$(bare wavebench-cli --version) || fail "wavebench-cli --version failed"
[ "$output" = "wavebench-cli $version" ] || fail "wavebench-cli --version says '$output'"
output=$(bare wavebench --version) || fail "wavebench --version failed"
[ "$output" = "wavebench $version" ] || fail "wavebench --version says '$output'"

# The twin on every installed sample, its report and files compared with the build tree's
# twin when one is given: the package's compiler flags must not change a bit.
for picture in "$samples"/*; do
    name=$(basename "$picture")
    if ! bare wavebench-cli "$picture" --out "$work/installed/$name" >"$work/report-$name" 2>&1; then
        fail "wavebench-cli $picture: $(cat "$work/report-$name")"
        continue
    fi
    grep -q '^restore: PSNR of PictureF against Picture1: ' "$work/report-$name" || fail "wavebench-cli $picture reports no PSNR"
    [ -s "$work/installed/$name/PictureF.npy" ] || fail "wavebench-cli $picture wrote no PictureF.npy"
    if [ -n "$reference" ]; then
        (cd "$work/cwd" && QT_QPA_PLATFORM=offscreen "$reference" "$picture" \
            --out "$work/reference/$name" >"$work/reference-report-$name" 2>&1) ||
            fail "the reference twin failed on $picture"
        sed "s|$work/installed|OUT|" "$work/report-$name" >"$work/a"
        sed "s|$work/reference|OUT|" "$work/reference-report-$name" >"$work/b"
        cmp -s "$work/a" "$work/b" || fail "$name: the installed twin's report differs" \
            "from $reference's: $(diff "$work/a" "$work/b" | head -4 | tr '\n' ' ')"
        diff -rq "$work/installed/$name" "$work/reference/$name" >/dev/null ||
            fail "$name: the installed twin's files differ from $reference's:" \
                "$(diff -rq "$work/installed/$name" "$work/reference/$name" | head -3 | tr '\n' ' ')"
    fi
done
echo "wavebench-cli: $(find "$samples" -type f | wc -l) installed samples run"

# The module from Debian's own folder, in a cycle on every installed sample, each pane and
# plane the same as the installed twin's file of it.
module_check="
import pathlib, sys
import numpy as np
import wavebench
assert wavebench.__file__.startswith('/usr/lib/python3/dist-packages/'), wavebench.__file__
samples, results = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for picture in sorted(samples.iterdir()):
    wb = wavebench.Workbench()
    wb.load(str(picture))
    wb.run('split ycbcr transform restore')
    arrays = {**{n: wb.panes[n] for n in wb.panes}, **{n: wb.planes[n] for n in wb.planes}}
    for name, array in arrays.items():
        twin = np.load(results / picture.name / (name + '.npy'))
        assert np.array_equal(array, twin), f'{picture.name}: {name} differs from the twin'
print(wavebench.__file__, 'on', len(list(samples.iterdir())), 'samples, as the twin')
"
output=$(bare python3 -c "$module_check" "$samples" "$work/installed" 2>&1) ||
    fail "the installed module: $output"
echo "python3: $output"

# The window as the menu starts it: the desktop entry's Exec in its Path, on a fresh X
# server, until it shows its window; then it must still be running.
desktop=/usr/share/applications/$app_id.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(key Exec | sed 's/ %[fFuUik]//g')
path=$(key Path)
eval "set -- $exec_line"
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do DISPLAY=:$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$path" && exec env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 DISPLAY=:$display "$@") \
    >"$work/window.log" 2>&1 &
window_pid=$!
if window=$(DISPLAY=:$display timeout 30 xdotool search --sync --onlyvisible --pid "$window_pid" \
    --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$window" ]; then
    sleep 1
    if kill -0 "$window_pid" 2>/dev/null; then
        echo "wavebench: started from $desktop ($*, in $path), window $window shown"
    else
        fail "wavebench stopped after showing its window: $(cat "$work/window.log")"
    fi
else
    fail "wavebench (Exec=$(key Exec), Path=$path) showed no window in 30 s: $(cat "$work/window.log")"
fi
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

# Removed, nothing of theirs is left: no file they held, no folder only they held, and
# nothing new bearing their name (compiled caches, configuration, dpkg's records).
echo "apt-get purge ${packages[*]}"
apt_get purge "${packages[@]}"
for package in "${packages[@]}"; do
    while IFS= read -r entry; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        if [ -d "$entry" ] && [ ! -L "$entry" ]; then
            # A folder stays when another package holds it or something else lies in it.
            dpkg-query -S "$entry" >/dev/null 2>&1 || [ -n "$(ls -A "$entry")" ] ||
                fail "$package left the empty folder $entry"
        else
            fail "$package left $entry"
        fi
    done <"$work/files-$package"
done
named >"$work/named-after"
left=$(comm -13 "$work/named-before" "$work/named-after")
[ -z "$left" ] || fail "left after the purge: $left"
[ -z "$(installed)" ] || fail "still installed after the purge: $(installed)"

if ((failures)); then
    exit 1
fi
echo "packages ${packages[*]} $version: lintian clean, installed, working, purged without a trace"
