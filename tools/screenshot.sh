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

scale=${QT_SCALE_FACTOR:-1}
screen=800x600
source "$repo/tools/xvfb_cycle.sh"

mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "$sample: $output"
