#!/usr/bin/env bash
# The real program under valgrind in an X server of its own: a curve drawn
# from the keyboard (30, 200, "OK") until it is complete, then "Konec" and
# Yes. The program must end with exit code 0 and valgrind must find nothing
# definitely lost. The one-time allocations of Qt and the libraries below it
# that are never handed back are suppressed by name in qt.supp.
#
# Needs what the end-to-end cases need, and SUPPRESSIONS (qt.supp).
: "${SUPPRESSIONS:?}"
# shellcheck source=../../e2e/session.sh
source "$(dirname "$0")/../../e2e/session.sh"

start_time=$(date +%s)
start_display
# Under valgrind everything is some twenty times slower.
START_SECONDS=60
start_program valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
  --suppressions="$SUPPRESSIONS" --gen-suppressions=all --num-callers=30 --child-silent-after-fork=yes \
  --log-file="$WORK/valgrind.log"
echo "window up after $(($(date +%s) - start_time)) s"

draw_by_keyboard
expect_curve 120 200 -70
echo "curve complete after $(($(date +%s) - start_time)) s"

keys Tab Tab Tab Return   # "OK" -> "Nové zadání" -> a field -> "Konec"
expect_box Confirm 30
keys Return

wait_until 60 "the program to end" program_ended
rc=0
wait "$APP_PID" || rc=$?
echo "ended with exit code $rc after $(($(date +%s) - start_time)) s"
grep -E '(definitely|indirectly|possibly) lost:|still reachable:|suppressed:|ERROR SUMMARY' "$WORK/valgrind.log" |
  sed 's/^==[0-9]*== */  /' || true
if [ "$rc" -ne 0 ]; then
  sed 's/^/valgrind: /' "$WORK/valgrind.log" >&2
  fail "exit code $rc (99: valgrind found errors or definite leaks)"
fi
grep -q 'definitely lost: 0 bytes' "$WORK/valgrind.log" || grep -q 'All heap blocks were freed' "$WORK/valgrind.log" ||
  fail "memory definitely lost"
