#!/usr/bin/env bash
# Another X client destroys the main window (xdotool windowclose, i.e.
# XDestroyWindow): the program does not go on running without a window, but
# ends with exit code 1 and says why in one line on stderr. The same holds
# while the closing question is open.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display

for situation in "window alone" "closing question open"; do
  start_program
  if [ "$situation" = "closing question open" ]; then
    keys Tab Tab Tab Tab Return
    expect_box Confirm
  fi
  xdotool windowclose "$WIN"
  expect_exit 10 1
  lines=$(wc -l <"$WORK/program.log")
  [ "$lines" -eq 1 ] && grep -q 'destroyed' "$WORK/program.log" ||
    fail "$situation: expected one line about the destroyed window, got:"$'\n'"$(cat "$WORK/program.log")"
done
