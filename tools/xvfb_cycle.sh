# Sourced by the screenshot scripts: starts Xvfb on a free display and the workbench in
# samples/ on it, then runs the whole cycle by clicking like a user (pick the file, load,
# split, YCbCr, transform, restore). Reads $program, $samples, $sample (a file name in
# samples/, or else $index, its place in File1 from 0), $scale (a whole-number QT_SCALE_FACTOR) and $screen (WIDTHxHEIGHT at
# scale 1) and, if set, the array $program_args (the window's own options); leaves $window and click X Y (window-relative, at scale 1), and stops both
# programs when the script exits.
# Where the sample stands in File1 (from 0), which lists samples/ as the window does:
# files, no hidden ones, sorted by their bytes.
if [ -n "${sample:-}" ]; then
    index=$(cd "$samples" && LC_ALL=C find . -maxdepth 1 -type f ! -name '.*' -printf '%f\n' |
            LC_ALL=C sort | grep -nxF "$sample" | cut -d: -f1)
    [ -n "$index" ] || { echo "no sample '$sample' in $samples" >&2; exit 1; }
    index=$((index - 1))
fi
display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 $((${screen%x*} * scale))x$((${screen#*x} * scale))x24 -nolisten tcp \
    >/dev/null 2>&1 &
xvfb_pid=$!
program_pid=
# The window remembers its menu's choices; none of the user's are read here.
window_config=$(mktemp -d)
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$window_config"
}
trap cleanup EXIT
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$samples" && XDG_CONFIG_HOME=$window_config QT_QPA_PLATFORM=xcb exec "$program" ${program_args[@]+"${program_args[@]}"}) \
    >/dev/null 2>&1 &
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
