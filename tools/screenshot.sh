#!/usr/bin/env bash
# Starts the workbench under Xvfb in samples/, runs the whole cycle on one sample by
# clicking like a user (pick the file, load, split, YCbCr, transform, restore) and saves
# the window as docs/screenshot.png.
#
#   tools/screenshot.sh [SAMPLE]      (default: the first of colours.jpg, gradient.png, or
#                                      any picture in samples/)
#
# WAVEBENCH names the program (default build/src/workbench/wavebench); SCREENSHOT names
# the output (default docs/screenshot.png); a whole-number QT_SCALE_FACTOR shows the
# window as on a high-density display. Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
output=${SCREENSHOT:-$repo/docs/screenshot.png}
samples=$repo/samples

[ -x "$program" ] || { echo "no program at $program: build first (cmake --build build)" >&2; exit 1; }
[ -d "$samples" ] || { echo "no $samples folder yet" >&2; exit 1; }
case "$output" in /*) ;; *) output=$PWD/$output ;; esac

# What File1 lists: the regular, not hidden files of samples/, sorted by name.
mapfile -t listed < <(cd "$samples" && LC_ALL=C find . -maxdepth 1 -type f ! -name '.*' -printf '%f\n' | LC_ALL=C sort)
sample=${1:-}
if [ -z "$sample" ]; then
    for candidate in colours.jpg gradient.png; do
        [ -f "$samples/$candidate" ] && { sample=$candidate; break; }
    done
fi
if [ -z "$sample" ]; then
    for name in "${listed[@]}"; do
        case "$name" in *.png|*.jpg|*.jpeg|*.bmp|*.ppm|*.gif) sample=$name; break ;; esac
    done
fi
index=-1
for i in "${!listed[@]}"; do [ "${listed[$i]}" = "$sample" ] && index=$i; done
[ "$index" -ge 0 ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }

display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display
scale=${QT_SCALE_FACTOR:-1}
Xvfb "$DISPLAY" -screen 0 $((800 * scale))x$((600 * scale))x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$samples" && QT_QPA_PLATFORM=xcb exec "$program") >/dev/null 2>&1 &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
sleep 0.5

# Window-relative points inside the controls (their places in the window's layout).
click() { xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1; sleep 0.4; }
click 48 177                           # File1: selects the first name
xdotool key Home
for _ in $(seq "$index"); do xdotool key Down; done
sleep 0.3
click 80 202                           # Command1: load
click 80 229                           # Command2: RGB split
click 80 256                           # Command3: YCbCr
click 80 283                           # Command6: wavelet transform
click 80 310                           # Command5: restore
xdotool mousemove --window "$window" 700 500
sleep 0.3

mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "$sample: $output"
