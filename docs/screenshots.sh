#!/usr/bin/env bash
# Makes docs/screenshot.png (the window at start) and
# docs/screenshot-drawing.png (after t = 30, a = 200 and "OK", the curve
# complete) from the program in BUILD (build by default): on a private Xvfb
# with no window manager, typed with xdotool, the window's client area read
# with ImageMagick's import. The caret blinks; the first shot is taken while
# it is off, and the second once the curve has come to rest.
#   docs/screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/lemniskata
[ -x "$program" ] || { echo "no program at $program: cmake --build ${1:-build} --target lemniskata" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-shots.XXXXXX")
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"

until_true() {  # SECONDS WHAT COMMAND...: waits for COMMAND with a deadline
  local deadline=$(($(date +%s) + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "timed out waiting for $what" >&2; exit 1; }
    sleep 0.05
  done
}

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec {fd}>&-
until_true 30 "the X server" grep -q '^[0-9]\+$' "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

"$program" >"$work/program.log" 2>&1 &
pids+=($!)
shown() { xdotool search --onlyvisible --name '^Bernoulliova lemnisk' >/dev/null 2>&1; }
until_true 30 "the window" shown
win=$(xdotool search --onlyvisible --name '^Bernoulliova lemnisk' | head -n 1)
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; }
until_true 30 "the keyboard focus" focused
xdotool mousemove 1270 1010   # the pointer off the window: no hover look

# painted: the client area is in work/shot.png, painted (Xvfb shows black
# where nothing is yet).
painted() {
  import -window "$win" "$work/shot.png" 2>/dev/null || return 1
  local background
  background=$(convert "$work/shot.png" -format '%[hex:p{420,630}]' info:)
  [ "$background" != 000000 ] && [ "$background" != FFFFFF ]
}
# The t field, empty and focused, shows no caret: nothing dark inside it.
without_caret() {
  painted &&
    [ "$(convert "$work/shot.png" -crop 53x24+314+250 -colorspace Gray -format '%[fx:minima.intensity<0.5]' info:)" = 0 ]
}
# The curve closes in on the centre for seconds after the rest of it is
# drawn: its last pixel, just below the centre (272, 289 in the drawing
# area), comes some 6 s after "OK". Done once that pixel is black and the
# area has not changed for a second.
area() { import -window "$win" -crop 545x577+432+40 "$work/$1.png" 2>/dev/null; }
at_rest() {
  area before && sleep 1 && area after && painted &&
    [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" = 0 ] &&
    [ "$(convert "$work/after.png" -format '%[hex:p{272,289}]' info:)" = 000000 ]
}
keep() {
  cp "$work/shot.png" "$1"
  mogrify -strip "$1"   # no metadata that changes from run to run
}

until_true 30 "the window without a caret" without_caret
keep docs/screenshot.png

xdotool type --delay 40 30
xdotool key --delay 40 Tab Tab Tab
xdotool type --delay 40 200
xdotool key --delay 40 shift+Tab shift+Tab space
until_true 60 "the curve to come to rest" at_rest
keep docs/screenshot-drawing.png
echo "docs/screenshot.png and docs/screenshot-drawing.png made from $program"
