#!/usr/bin/env bash
# Starts the workbench under Xvfb on a 1920 x 1080 screen with --scale 2 --live, runs the
# whole cycle on one sample by clicking, switches every coefficient pane to the kept and
# dropped view (Ctrl+3) and rests the pointer on PictureF, and saves the whole screen as
# docs/projector.png: the window at twice its size with the live line and the legend beside
# the panes, and the inspector's tooltip with the cycle's figures at the same scale.
#
#   tools/screenshot_projector.sh [SAMPLE]      (default colours.jpg)
#
# WAVEBENCH names the program (default build/src/workbench/wavebench), PICTURES the folder
# to write into (default docs/). Needs Xvfb, xdotool and ImageMagick's import. Nothing the user chose in the window before is read.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
samples=$repo/samples
sample=${1:-colours.jpg}
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
[ -f "$samples/$sample" ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }
pictures=${PICTURES:-$repo/docs}
mkdir -p "$pictures"

# The layout's points at scale 1, doubled by the cycle's clicks; the screen 1920 x 1080.
scale=2
screen=960x540
program_args=(--scale 2 --live)
source "$repo/tools/xvfb_cycle.sh"
xdotool mousemove --window "$window" 560 260
sleep 0.3
xdotool key ctrl+3
sleep 0.5
# The middle of PictureF (8, 352, 132 x 132 at scale 1).
xdotool mousemove --window "$window" 148 836
sleep 0.2
xdotool mousemove --window "$window" 150 838
sleep 1
import -window root "$pictures/projector.png"
echo "$sample: $pictures/projector.png"
