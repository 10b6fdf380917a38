#!/usr/bin/env bash
# Right after start the drawing area has no picture, so the window background
# shows through it; both fields are empty and the caret waits in the t field.
# Tab from there reaches "OK", and "OK" with nothing typed is refused with a
# message box, after which nothing has been drawn.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
start_program

background=$(window_background)
wait_until 30 "the drawing area to show the window background ($background)" area_shows "$background"
field_empty "$EDIT2_X" "$EDIT2_Y" || fail "the a field is not empty"
wait_until 30 "the caret alone in the t field" caret_alone "$EDIT1_X" "$EDIT1_Y"

keys Tab space
expect_box lemniskata
keys Return
expect_box_closed lemniskata
area_shows "$background" || fail "a refused entry changed the drawing area"
