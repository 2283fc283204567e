#!/usr/bin/env bash
# Starts the workbench under Xvfb in samples/, runs the whole cycle on one sample by
# clicking, and saves two pictures for docs/lesson-guide.md:
#   docs/magnitude-view.png  the window with the three coefficient panes in the magnitude
#                            view, chosen from each pane's right-click menu;
#   docs/inspector.png       the pane inspector's tooltip over a Y coefficient.
#
#   tools/screenshot_views.sh [SAMPLE]      (default edges-text.png)
#
# WAVEBENCH names the program (default build/src/workbench/wavebench), PICTURES the folder
# to write into (default docs/). Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
pictures=${PICTURES:-$repo/docs}
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
samples=$repo/samples
sample=${1:-edges-text.png}
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
[ -f "$samples/$sample" ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }
scale=1
screen=1024x640
source "$repo/tools/xvfb_cycle.sh"

# The second entry of each coefficient pane's menu: the magnitude view.
for y in 100 260 420; do
    xdotool mousemove --window "$window" 560 "$y" click 3
    sleep 0.4
    xdotool key Down Down Return
    sleep 0.4
done
xdotool mousemove --window "$window" 700 500
sleep 0.5
mkdir -p "$pictures"
import -window "$window" "$pictures/magnitude-view.png"

# Rest on a Y coefficient of level 2 (pixel 50, 10: a right-hand difference at an edge of
# the default sample) until the tooltip shows, beside the pane; it is a window of its own,
# so the screen is taken and cut to the window and the tooltip.
xdotool mousemove --window "$window" $((496 + 2 + 50)) $((192 + 2 + 10))
sleep 1.5
import -window root -crop 1024x560+0+0 +repage "$pictures/inspector.png"
echo "$sample: $pictures/magnitude-view.png $pictures/inspector.png"
