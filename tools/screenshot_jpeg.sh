#!/usr/bin/env bash
# Starts the workbench under Xvfb in samples/, runs the whole cycle on one sample by
# clicking, opens the zoom and difference window on PictureF (Ctrl+D with the pointer on
# the pane) and picks its last mode but one, PictureF beside JPEG at the size of our coefficient
# file, enlarged 2 x; saves that window as docs/jpeg-beside.png for docs/lesson-guide.md.
#
#   tools/screenshot_jpeg.sh [SAMPLE]      (default edges-text.png)
#
# WAVEBENCH names the program (default build/src/workbench/wavebench, a build with the real
# files: the window preset's has no JPEG), PICTURES the folder to write into (default docs/).
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
pictures=${PICTURES:-$repo/docs}
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
samples=$repo/samples
sample=${1:-edges-text.png}
output=$pictures/jpeg-beside.png
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
[ -f "$samples/$sample" ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }
scale=1
screen=1600x900
mkdir -p "$pictures"

source "$repo/tools/xvfb_cycle.sh"
# PictureF's place in the window (form1_layout.h).
xdotool mousemove --window "$window" 70 420
sleep 0.3
xdotool key ctrl+d
zoom=$(xdotool search --sync --onlyvisible --name 'PictureF: ' | head -n 1)
xdotool windowmove "$zoom" 760 0
xdotool windowsize "$zoom" 700 520
sleep 0.5
# The mode box is the first control, the zoom factor the next: End and Up take the mode
# before the last (the lab beside JPEG), and the factor just right of the box is clicked.
xdotool mousemove --window "$zoom" 60 20 click 1
sleep 0.4
xdotool key End Up Return
sleep 1
xdotool mousemove --window "$zoom" 300 21 click 1
sleep 0.3
xdotool key ctrl+a
xdotool type 2
xdotool key Return Tab
sleep 0.5
xdotool mousemove 10 890
sleep 0.3
import -window "$zoom" "$output"
echo "$sample: $output"
