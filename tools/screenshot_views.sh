#!/usr/bin/env bash
# Starts the workbench under Xvfb in samples/, runs the whole cycle on one sample by
# clicking, and saves two pictures for the README:
#   docs/magnitude-view.png  the window with the three coefficient panes in the magnitude
#                            view, chosen from each pane's right-click menu;
#   docs/inspector.png       the pane inspector's tooltip over a Y coefficient.
#
#   tools/screenshot_views.sh [SAMPLE]      (default edges-text.png)
#
# WAVEBENCH names the program (default build/src/workbench/wavebench). Needs Xvfb,
# xdotool and ImageMagick's import and convert.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
samples=$repo/samples
sample=${1:-edges-text.png}
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
[ -f "$samples/$sample" ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }
# Where the sample stands in File1, which lists samples/ sorted by name.
index=$(cd "$samples" && LC_ALL=C find . -maxdepth 1 -type f ! -name '.*' -printf '%f\n' |
        LC_ALL=C sort | grep -nxF "$sample" | cut -d: -f1)

display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x640x24 -nolisten tcp >/dev/null 2>&1 &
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
xdotool windowmove "$window" 0 0
sleep 0.5

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
click 48 177                           # File1
xdotool key Home
for _ in $(seq $((index - 1))); do xdotool key Down; done
sleep 0.3
for y in 202 229 256 283 310; do click 80 "$y"; done   # load, RGB, YCbCr, transform, restore

# The second entry of each coefficient pane's menu: the magnitude view.
for y in 100 260 420; do
    xdotool mousemove --window "$window" 560 "$y" click 3
    sleep 0.4
    xdotool key Down Down Return
    sleep 0.4
done
xdotool mousemove --window "$window" 700 500
sleep 0.5
mkdir -p "$repo/docs"
import -window "$window" "$repo/docs/magnitude-view.png"

# Rest on a Y coefficient of level 2 (pixel 50, 10: a right-hand difference at an edge of
# the default sample) until the tooltip shows; it is a window of its own,
# so the screen is taken and cut to the window and the tooltip.
xdotool mousemove --window "$window" $((496 + 2 + 50)) $((192 + 2 + 10))
sleep 1.5
import -window root -crop 1024x520+0+0 +repage "$repo/docs/inspector.png"
echo "$sample: docs/magnitude-view.png docs/inspector.png"
