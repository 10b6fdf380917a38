# shellcheck shell=bash
# Sourced by every end-to-end case. Gives the case a private X server, starts
# the program on it, and offers bounded waits, keyboard and mouse input, and
# screenshots. Whatever happens, every process started here is ended by its
# pid when the case exits; a failed case keeps its last screenshot.
#
# Needs: PROGRAM (the lemniskata executable), SCREEN_PROBE (ScreenProbe),
# FAILED_SCREENS (folder for the screenshots of failed cases).

set -euo pipefail
: "${PROGRAM:?}" "${SCREEN_PROBE:?}" "${FAILED_SCREENS:?}"

CASE=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-e2e.XXXXXX")
SHOT="$WORK/screen.png"
STARTED=()   # pids, ended in reverse order
APP_PID=
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"

# Controls, in client coordinates of the main window; the cases use them.
# shellcheck disable=SC2034
{
  AREA_X=432 AREA_Y=40              # the drawing area, 545 x 577
  AREA_W=545 AREA_H=577
  EDIT1_X=312 EDIT1_Y=248           # t field, 57 x 28
  EDIT2_X=312 EDIT2_Y=294           # a field, 57 x 28
  OK_X=296 OK_Y=360                 # "OK", 75 x 25
  NEW_X=64 NEW_Y=360                # "Nové zadání", 129 x 25
  BACKGROUND_X=420 BACKGROUND_Y=630 # a point of the window that no control covers
}

finish() {
  local rc=$?
  if [ "$rc" -ne 0 ] && [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$FAILED_SCREENS"
    rm -f "$FAILED_SCREENS/$CASE".*png
    if [ -s "$SHOT" ] && cp "$SHOT" "$FAILED_SCREENS/$CASE.last-checked.png"; then
      echo "last screenshot checked: $FAILED_SCREENS/$CASE.last-checked.png" >&2
    fi
    if import -window root "$FAILED_SCREENS/$CASE.png" 2>/dev/null; then
      echo "screen at the failure: $FAILED_SCREENS/$CASE.png" >&2
    fi
    [ -s "$WORK/program.log" ] && sed 's/^/program: /' "$WORK/program.log" >&2
  fi
  local i
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    # A process that leads a group of its own is ended with its group.
    kill -- "-${STARTED[i]}" 2>/dev/null || kill "${STARTED[i]}" 2>/dev/null || true
    wait "${STARTED[i]}" 2>/dev/null || true
  done
  rm -rf "$WORK"
  exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "FAIL ($CASE): $*" >&2
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it
# succeeds; fails the case with "timed out waiting for WHAT" after SECONDS.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(date +%s%N) + seconds * 1000000000))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "timed out after ${seconds} s waiting for $what"
    sleep 0.05
  done
}

start_display() {
  exec {fd}>"$WORK/display"
  Xvfb -displayfd "$fd" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  STARTED+=($!)
  exec {fd}>&-
  # Xvfb writes its display number, then a newline, once it takes clients.
  wait_until 30 "the X server" grep -q '^[0-9]\+$' "$WORK/display"
  DISPLAY=":$(head -n 1 "$WORK/display")"
  export DISPLAY
}

# start_window_manager: openbox on the case's X server, without a session.
start_window_manager() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  STARTED+=($!)
  wait_until 30 "the window manager" wm_running
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window_gone() { ! window_shown "$1"; }

# start_program [WRAPPER...]: starts the program (under WRAPPER, such as
# valgrind, when given) and waits START_SECONDS (10) for its main window.
# Sets the window's id and client origin: WIN, ORIGIN_X, ORIGIN_Y.
start_program() {
  "$@" "$PROGRAM" >"$WORK/program.log" 2>&1 &
  APP_PID=$!
  STARTED+=("$APP_PID")
  wait_until "${START_SECONDS:-30}" "the main window" main_window_up
  WIN=$(xdotool search --onlyvisible --name '^Bernoulliova lemnisk' | head -n 1)
  local caption
  caption=$(xdotool getwindowname "$WIN")
  [ "$caption" = "Bernoulliova lemniskáta" ] || fail "window caption is '$caption'"
  client_origin
  wait_until "${START_SECONDS:-30}" "the keyboard focus in the main window" focus_on "$WIN"
}

# client_origin: ORIGIN_X, ORIGIN_Y of the main window's client area on the
# screen. (xdotool counts a window manager's frame twice.)
client_origin() {
  local info
  info=$(xwininfo -id "$WIN")
  ORIGIN_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  ORIGIN_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

main_window_up() {
  program_running || fail "the program ended before its window was shown"
  window_shown '^Bernoulliova lemnisk'
}

focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

program_running() { kill -0 "$APP_PID" 2>/dev/null; }
program_ended() { ! program_running; }

# expect_exit SECONDS CODE: the program ends within SECONDS with exit code CODE.
expect_exit() {
  wait_until "$1" "the program to end" program_ended
  local rc=0
  wait "$APP_PID" || rc=$?
  [ "$rc" -eq "$2" ] || fail "program ended with exit code $rc, expected $2"
}

keys() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# click X Y W H: clicks the middle of a control given in client coordinates.
click() {
  xdotool mousemove $((ORIGIN_X + $1 + $3 / 2)) $((ORIGIN_Y + $2 + $4 / 2)) click 1
}

# expect_box CAPTION [SECONDS]: a box captioned CAPTION opens within SECONDS
# (10); afterwards keys go to it.
expect_box() {
  local seconds=${2:-30}
  wait_until "$seconds" "a box captioned '$1'" window_shown "^$1\$"
  local box caption
  box=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  caption=$(xdotool getwindowname "$box")
  [ "$caption" = "$1" ] || fail "box captioned '$caption', expected '$1'"   # the search ignores case
  wait_until "$seconds" "the keyboard focus in the box '$1'" focus_on "$box"
}

# The box captioned CAPTION closes and the main window has the keyboard again.
expect_box_closed() {
  wait_until 30 "the box '$1' to close" window_gone "^$1\$"
  program_running || fail "the program ended when the box '$1' closed"
  wait_until 30 "the keyboard focus back in the main window" focus_on "$WIN"
}

# capture: a screenshot to SHOT. A program that has ended shows nothing worth
# reading, so the case fails there and then, with its exit code.
capture() {
  if [ -n "$APP_PID" ] && ! program_running; then
    local rc=0
    wait "$APP_PID" || rc=$?
    APP_PID=
    fail "the program ended (exit code $rc) while its window was still to be read"
  fi
  import -window root "$SHOT"
}

probe() { "$SCREEN_PROBE" "$@"; }

area_pixel() { probe pixel "$SHOT" $((ORIGIN_X + AREA_X + $1)) $((ORIGIN_Y + AREA_Y + $2)); }

# window_background: the colour of the window's background, once it is
# painted. Until then Xvfb shows black in the window, and black or white would
# make a poor background to tell the drawing area from.
background_painted() {
  capture
  BACKGROUND=$(probe pixel "$SHOT" $((ORIGIN_X + BACKGROUND_X)) $((ORIGIN_Y + BACKGROUND_Y)))
  [ "$BACKGROUND" != 000000 ] && [ "$BACKGROUND" != ffffff ]
}
window_background() {
  wait_until 30 "the window's background to be painted" background_painted
  echo "$BACKGROUND"
}

# The drawing area's rectangle shows only COLOUR.
area_shows() {
  capture
  probe uniform "$SHOT" $((ORIGIN_X + AREA_X)) $((ORIGIN_Y + AREA_Y)) "$AREA_W" "$AREA_H" "$1" >/dev/null
}

axes_shown() {
  capture
  [ "$(area_pixel 10 288)" = ffff00 ] && [ "$(area_pixel 272 10)" = ffff00 ]
}

# field_inside X Y: sets INSIDE to the inside of the 57 x 28 edit field at
# client (X, Y), within its frame, as screen X Y W H; and BASE to its colour.
field_inside() {
  INSIDE=($((ORIGIN_X + $1 + 3)) $((ORIGIN_Y + $2 + 3)) 51 22)
  BASE=$(probe pixel "$SHOT" "${INSIDE[0]}" "${INSIDE[1]}")
}

# field_empty X Y: the inside of the field shows a single colour.
field_empty() {
  capture
  field_inside "$1" "$2"
  probe uniform "$SHOT" "${INSIDE[@]}" "$BASE" >/dev/null
}

# caret_alone X Y: the inside of the field shows its colour and, upright in
# one column, the caret; no text. False while the caret blinks off.
caret_alone() {
  capture
  field_inside "$1" "$2"
  local count left top right bottom
  read -r count left top right bottom < <(probe extent "$SHOT" "${INSIDE[@]}" "!$BASE")
  [ "$count" -ge 8 ] && [ "$left" -eq "$right" ] && [ "$count" -eq $((bottom - top + 1)) ]
}

# Extent of the black pixels of the drawing area: BLACK_COUNT, BLACK_LEFT,
# BLACK_TOP, BLACK_RIGHT, BLACK_BOTTOM, for the cases.
# shellcheck disable=SC2034
black_extent() {
  capture
  read -r BLACK_COUNT BLACK_LEFT BLACK_TOP BLACK_RIGHT BLACK_BOTTOM < <(
    probe extent "$SHOT" $((ORIGIN_X + AREA_X)) $((ORIGIN_Y + AREA_Y)) "$AREA_W" "$AREA_H" 000000)
}

# draw_by_keyboard: t 30, a 200, "OK", all from the keyboard: t goes into the
# field that has the caret at start, the focus walks t -> OK -> Nové zadání
# -> a, back two steps to "OK", and Space presses it.
draw_by_keyboard() {
  type_text 30
  keys Tab Tab Tab
  type_text 200
  keys shift+Tab shift+Tab space
}

# expect_curve_in X Y W H SECONDS A T0: the drawing area of W x H at client
# (X, Y) shows the curve of scale A traced from T0, growing until it is
# complete within SECONDS. Any pixel that breaks the drawing rules on the way
# fails at once.
expect_curve_in() {
  local deadline=$(($(date +%s%N) + $5 * 1000000000)) rc report
  while :; do
    capture
    rc=0
    report=$(probe drawing "$SHOT" $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) "$6" "$7" "$3" "$4") || rc=$?
    case $rc in
      0) return 0 ;;
      3) [ "$(date +%s%N)" -lt "$deadline" ] || fail "curve not complete after $5 s: $report" ;;
      4) [ "$(date +%s%N)" -lt "$deadline" ] || fail "the drawing area was not shown within $5 s: $report" ;;
      *) fail "drawing area is wrong:"$'\n'"$report" ;;
    esac
    sleep 0.1
  done
}

# expect_curve SECONDS A T0: the same for the drawing area as laid out, after
# its axes.
expect_curve() {
  wait_until "$1" "the axes" axes_shown
  expect_curve_in "$AREA_X" "$AREA_Y" "$AREA_W" "$AREA_H" "$@"
}

# Another platform's program (the Windows one under Wine) brings helpers of
# its own in place of some above.
if [ -n "${E2E_PLATFORM_SESSION:-}" ]; then
  # shellcheck source=/dev/null
  source "$E2E_PLATFORM_SESSION"
fi
