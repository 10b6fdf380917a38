#!/usr/bin/env bash
# When the X server goes away under the running program, the program says so
# in one line of its own, starting with "lemniskata:", and ends with exit
# code 1.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

ulimit -c 0   # an abort must not leave a core file behind

start_display
XVFB_PID=${STARTED[-1]}
start_program

kill -TERM "$XVFB_PID"
expect_exit 10 1
said=$(cat "$WORK/program.log")
[ "$(wc -l <"$WORK/program.log")" -eq 1 ] || fail "expected one line on stderr:"$'\n'"$said"
grep -q '^lemniskata: .*X server has gone away' "$WORK/program.log" || fail "not the program's own line:"$'\n'"$said"
unset DISPLAY   # no screenshot of a display that is gone
