#!/usr/bin/env bash
# Starts the workbench under Xvfb in samples/, runs the whole cycle on one sample by
# clicking, and saves two pictures for docs/lesson-guide.md:
#   docs/english.png       the window after the cycle with --lang en;
#   docs/zoom-window.png   the zoom and difference window opened on PictureWY (Ctrl+D with
#                          the pointer on the pane, all coefficient panes in the magnitude
#                          view by Ctrl+2) in its three modes side by side: the pane
#                          enlarged, the difference picture, the subband histograms.
#
#   tools/screenshot_lesson.sh [SAMPLE]      (default colours.jpg)
#
# WAVEBENCH names the program (default build/src/workbench/wavebench), PICTURES the folder
# to write into (default docs/). Needs Xvfb, xdotool and ImageMagick's import and convert.
# Nothing the user chose in the window before is read: the settings live in a temporary
# folder.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
pictures=${PICTURES:-$repo/docs}
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
samples=$repo/samples
sample=${1:-colours.jpg}
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
[ -f "$samples/$sample" ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
scale=1
screen=1600x900
mkdir -p "$pictures"

(
    program_args=(--lang en)
    source "$repo/tools/xvfb_cycle.sh"
    import -window "$window" "$pictures/english.png"
)

(
    source "$repo/tools/xvfb_cycle.sh"
    # The magnitude view for all coefficient panes (Ctrl+2), so the enlarged pane shows its
    # small details.
    xdotool mousemove --window "$window" 560 260
    sleep 0.3
    xdotool key ctrl+2
    sleep 0.3
    xdotool key ctrl+d
    zoom=$(xdotool search --sync --onlyvisible --name 'PictureWY: ' | head -n 1)
    xdotool windowmove "$zoom" 760 0
    sleep 0.5
    # The mode box is the first control: each Down on it takes the next mode.
    for mode in 0 1 2; do
        if [ "$mode" -gt 0 ]; then
            xdotool mousemove --window "$zoom" 60 20 click 1
            sleep 0.4
            xdotool key Down Return
            sleep 0.5
        fi
        xdotool mousemove 10 890
        sleep 0.3
        import -window "$zoom" "$work/mode-$mode.png"
    done
    convert "$work/mode-0.png" "$work/mode-1.png" "$work/mode-2.png" -bordercolor white \
        -border 4 +append "$pictures/zoom-window.png"
)
echo "$sample: $pictures/english.png $pictures/zoom-window.png"
