#!/usr/bin/env bash
# The real program under valgrind in an X server of its own: a curve drawn
# from the keyboard (30, 200, "OK"), then "Konec" and Yes. The program must
# end with exit code 0 and valgrind must find nothing definitely lost. The
# one-time allocations of Qt and the libraries below it that are never handed
# back are suppressed by name in qt.supp.
#
# Needs: PROGRAM (the lemniskata executable), SUPPRESSIONS (qt.supp).
set -euo pipefail
: "${PROGRAM:?}" "${SUPPRESSIONS:?}"

# The whole curve takes about 3,100 ticks from t = -70; under valgrind on a
# two-core machine it was complete after 20 s.
DRAW_SECONDS=${DRAW_SECONDS:-20}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-leak.XXXXXX")
STARTED=()
APP_PID=

finish() {
  local rc=$? i
  local log
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    kill "${STARTED[i]}" 2>/dev/null || true
    wait "${STARTED[i]}" 2>/dev/null || true
  done
  if [ "$rc" -ne 0 ]; then
    for log in xvfb program valgrind; do
      [ -s "$WORK/$log.log" ] && { echo "--- $log.log" >&2; cat "$WORK/$log.log" >&2; }
    done
  fi
  rm -rf "$WORK"
  exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wait_until SECONDS WHAT COMMAND...
wait_until() {
  local seconds=$1 what=$2
  local deadline=$(($(date +%s) + seconds))
  shift 2
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "timed out after $seconds s waiting for $what"
    sleep 0.1
  done
}

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" ]; }
running() { kill -0 "$APP_PID" 2>/dev/null; }
ended() { ! running; }
window_up() {
  running || fail "the program ended before its window was shown"
  shown '^Bernoulliova lemnisk'
}
keys() { xdotool key --delay 150 "$@"; }

start_time=$(date +%s)

# -noreset: an X server whose last client leaves resets itself, and a program
# that connects during the reset fails to start. Under valgrind the program
# connects late, after the first probes of xdotool have come and gone.
exec {fd}>"$WORK/display"
Xvfb -displayfd "$fd" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
STARTED+=($!)
exec {fd}>&-
wait_until 10 "the X server" grep -q '^[0-9]\+$' "$WORK/display"
export DISPLAY=":$(head -n 1 "$WORK/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"

valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
  --suppressions="$SUPPRESSIONS" --gen-suppressions=all --num-callers=30 --child-silent-after-fork=yes \
  --log-file="$WORK/valgrind.log" "$PROGRAM" >"$WORK/program.log" 2>&1 &
APP_PID=$!
STARTED+=("$APP_PID")

wait_until 60 "the main window" window_up
wait_until 20 "the keyboard focus in the main window" focused '^Bernoulliova lemnisk'
echo "window up after $(($(date +%s) - start_time)) s"

keys 3 0 Tab Tab Tab 2 0 0 shift+Tab shift+Tab space
echo "drawing for $DRAW_SECONDS s"
sleep "$DRAW_SECONDS"

keys Tab Tab Tab Return   # "OK" -> "Nové zadání" -> a field -> "Konec"
wait_until 20 "the Confirm box" shown '^Confirm$'
wait_until 10 "the keyboard focus in the Confirm box" focused '^Confirm$'
keys Return

wait_until 60 "the program to end" ended
rc=0
wait "$APP_PID" || rc=$?
STARTED=("${STARTED[@]:0:1}")
echo "ended with exit code $rc after $(($(date +%s) - start_time)) s"
grep -E '(definitely|indirectly|possibly) lost:|still reachable:|suppressed:|ERROR SUMMARY' "$WORK/valgrind.log" |
  sed 's/^==[0-9]*== */  /' || true
[ "$rc" -eq 0 ] || fail "exit code $rc (99: valgrind found errors or definite leaks)"
grep -q 'definitely lost: 0 bytes' "$WORK/valgrind.log" || grep -q 'All heap blocks were freed' "$WORK/valgrind.log" ||
  fail "memory definitely lost"
