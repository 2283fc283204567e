#!/usr/bin/env bash
# The window's lesson options on the real program under Xvfb, driven by xdotool like a
# user, every pane compared with the twin's PNG of the same pane (the twin writes each
# pane as the window shows it):
#   --live   after one cycle, typing PogrY 40 then 3 leaves every pane as the twin's run
#            with PogrY=3 (load, RGB, YCbCr, threshold 3, transform, restore);
#   (none)   the same typing changes no pane: they stay the twin's default run;
#   --scale 2 gives a 1440 x 1020 window;
#   --lang en shows other captions than the default (the words themselves are checked by
#            LessonTest.english), and the same panes.
#
#   tools/xvfb_lesson_checks.sh        exit 0 when every check holds
#
# WAVEBENCH and WAVEBENCH_CLI name the programs (default build/src/workbench/wavebench and
# build/src/cli/wavebench-cli). Needs Xvfb, xdotool and ImageMagick's import, convert and
# compare. Nothing the user chose in the window before is read: the settings live in a
# temporary folder.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=${WAVEBENCH:-$repo/build/src/workbench/wavebench}
twin=${WAVEBENCH_CLI:-$repo/build/src/cli/wavebench-cli}
samples=$repo/samples
sample=colours.jpg
for tool in "$program" "$twin"; do
    [ -x "$tool" ] || { echo "no program at $tool: build first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

scale=1
screen=1024x768

"$twin" "$samples/$sample" PogrY=3 --out "$work/three" >/dev/null
"$twin" "$samples/$sample" --out "$work/default" >/dev/null

# The panes' drawable areas in the window (left, top of the pane + the 2-pixel border).
panes=(Picture1:8:32 PictureR:176:32 PictureG:176:192 PictureB:176:352 PictureCr:336:32
       PictureY:336:192 PictureCb:336:352 PictureWCr:496:32 PictureWY:496:192 PictureWCb:496:352
       PictureF:8:352)
failed=0
check() {  # check WHAT CONDITION-STATUS
    if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAILED: $1" >&2; failed=1; fi
}
# Every pane of a window picture against the twin's PNGs in a folder; 0 when all are equal.
panes_match() {
    local shot=$1 dir=$2 entry name left top differing status=0
    for entry in "${panes[@]}"; do
        IFS=: read -r name left top <<<"$entry"
        convert "$shot" -crop "128x128+$((left + 2))+$((top + 2))" +repage "$work/pane.png"
        differing=$(compare -metric AE "$work/pane.png" "$dir/$name.png" null: 2>&1 || true)
        if [ "$differing" != 0 ]; then
            echo "  $name: $differing pixels differ from $(basename "$dir")/$name.png" >&2
            status=1
        fi
    done
    return $status
}

# Types into PogrY as a student would: click, select all, type; then rests.
type_threshold() {
    xdotool mousemove --window "$window" 668 217 click 1
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    sleep 0.6
}

run_typing() {  # run_typing NAME [OPTION ...]: the cycle, PogrY 40 then 3, a picture
    local name=$1
    shift
    (
        program_args=("$@")
        source "$repo/tools/xvfb_cycle.sh"
        type_threshold 40
        type_threshold 3
        xdotool mousemove --window "$window" 700 500
        sleep 0.3
        import -window "$window" "$work/$name.png"
    )
}

# The two references differ, so neither check below could pass by the other's result.
differing=$(compare -metric AE "$work/three/PictureF.png" "$work/default/PictureF.png" null: 2>&1 || true)
[ "$differing" != 0 ] && status=0 || status=1
check "PogrY=3 and the default give other rebuilt pictures ($differing pixels of PictureF)" $status

run_typing live --live
panes_match "$work/live.png" "$work/three" && status=0 || status=$?
check "--live: typing PogrY 40 then 3 gives the twin's run with PogrY=3" $status

run_typing plain
panes_match "$work/plain.png" "$work/default" && status=0 || status=$?
check "without --live typing changes no pane" $status

size_of() {  # size_of NAME [OPTION ...]: starts the window, prints WIDTHxHEIGHT, a picture
    local name=$1
    shift
    (
        display=99
        while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
        export DISPLAY=:$display
        Xvfb "$DISPLAY" -screen 0 2400x1600x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        trap 'kill $program_pid $xvfb_pid 2>/dev/null || true' EXIT
        for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
        (cd "$samples" && QT_QPA_PLATFORM=xcb exec "$program" "$@") >/dev/null 2>&1 &
        program_pid=$!
        window=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
        sleep 0.5
        import -window "$window" "$work/$name.png"
        xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'
    )
}

size=$(size_of scaled --scale 2)
[ "$size" = 1440x1020 ] && status=0 || status=1
check "--scale 2 gives a 1440 x 1020 window (got $size)" $status

size_of russian >/dev/null
size_of english --lang en >/dev/null
# How many pixels of a region (WxH+X+Y) differ between the two windows.
region_differs() {
    convert "$work/russian.png" -crop "$1" +repage "$work/a.png"
    convert "$work/english.png" -crop "$1" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# Label10 and the six buttons: their captions.
differing=$(region_differs 145x180+8+5)
[ "$differing" != 0 ] && status=0 || status=1
check "--lang en shows other captions ($differing pixels of the captions differ)" $status
differing=$(region_differs 128x128+498+34)
[ "$differing" = 0 ] && status=0 || status=1
check "--lang en leaves the panes as they are" $status

exit $failed
