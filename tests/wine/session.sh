# shellcheck shell=bash
# The end-to-end helper for the Windows program under Wine: sourced at the
# end of tests/e2e/session.sh when E2E_PLATFORM_SESSION names this file, so
# that the Linux cases run unchanged against the Windows program, and the
# cases of this folder too. It replaces what differs under Wine: the program
# runs through the build's Wine wrapper, the client origin is read by a probe
# inside Wine, and, with no window manager, keys go to the window under the
# pointer, so the pointer is moved onto whichever window is to get them.
#
# Needs, besides what tests/e2e/session.sh needs: WINE_RUN (cmake/wine-run.sh),
# WINE_PREFIX (the build's prefix), WINDOW_PROBE (WindowProbe.exe).

: "${WINE_RUN:?}" "${WINE_PREFIX:?}" "${WINDOW_PROBE:?}"

MAIN_CAPTION="Bernoulliova lemniskáta"

# wine_run PROGRAM [ARGS...]: a Windows program in the build's prefix.
wine_run() { WINE_RUN_TIMEOUT=${WINE_RUN_TIMEOUT:-60} "$WINE_RUN" "$WINE_PREFIX" "$@"; }
window_probe() { wine_run "$WINDOW_PROBE" "$@"; }

# The case's screen is that of Wine's desktop (see cmake/wine-run.sh): the
# cases take turns on it.
start_display() {
  DISPLAY=$(cat "$WINE_PREFIX.display")
  export DISPLAY
}

# point_at WINDOW: the pointer to the middle of an X window, so that it gets the keys.
point_at() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

# start_program: starts the Windows program under Wine and waits for its
# main window; sets WIN, ORIGIN_X and ORIGIN_Y (the client area's origin).
start_program() {
  # The program lives as long as the case needs it, however slowly a loaded
  # machine runs the case: the case ends it, and ctest's timeout ends the case.
  # It runs in a process group of its own, which the case's end takes down
  # whole: ending only the wrapper would leave the Windows program on Wine's
  # desktop, where the next case would find its window.
  WINE_RUN_TIMEOUT=3600 setsid "$WINE_RUN" "$WINE_PREFIX" "$PROGRAM" >"$WORK/program.log" 2>&1 &
  APP_PID=$!
  STARTED+=("$APP_PID")
  wait_until "${START_SECONDS:-30}" "the main window" main_window_up
  WIN=$(xdotool search --onlyvisible --name '^Bernoulliova lemnisk' | head -n 1)
  local caption
  caption=$(xdotool getwindowname "$WIN")
  [ "$caption" = "$MAIN_CAPTION" ] || fail "window caption is '$caption'"
  read -r ORIGIN_X ORIGIN_Y < <(window_probe origin "$MAIN_CAPTION" | tr -d '\r')
  [ -n "$ORIGIN_Y" ] || fail "no client origin for the main window"
  # The pointer rests on the window's background, where a click does nothing.
  xdotool mousemove $((ORIGIN_X + BACKGROUND_X)) $((ORIGIN_Y + BACKGROUND_Y))
  wait_until 10 "the keyboard focus in the main window" focus_on "$WIN"
}

# expect_box CAPTION [SECONDS]: a box captioned CAPTION opens; the pointer
# moves onto it, so that keys go to it.
expect_box() {
  local seconds=${2:-10}
  wait_until "$seconds" "a box captioned '$1'" window_shown "^$1\$"
  BOX=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  local caption
  caption=$(xdotool getwindowname "$BOX")
  [ "$caption" = "$1" ] || fail "box captioned '$caption', expected '$1'"
  point_at "$BOX"
  wait_until "$seconds" "the keyboard focus in the box '$1'" focus_on "$BOX"
}

# The box captioned CAPTION closes; the pointer goes back to the main window,
# which has the keyboard again.
expect_box_closed() {
  wait_until 5 "the box '$1' to close" window_gone "^$1\$"
  program_running || fail "the program ended when the box '$1' closed"
  xdotool mousemove $((ORIGIN_X + BACKGROUND_X)) $((ORIGIN_Y + BACKGROUND_Y))
  wait_until 5 "the keyboard focus back in the main window" focus_on "$WIN"
}

# expect_box_contents CAPTION LINE...: the box shows exactly these lines, as
# WindowProbe box prints them.
expect_box_contents() {
  local caption=$1 expected actual
  shift
  expected="caption: $caption"
  for line in "$@"; do expected+=$'\n'"$line"; done
  actual=$(window_probe box "$caption" | tr -d '\r')
  [ "$actual" = "$expected" ] || fail "box '$caption' shows"$'\n'"$actual"$'\n'"expected"$'\n'"$expected"
}
