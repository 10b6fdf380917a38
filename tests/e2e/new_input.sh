#!/usr/bin/env bash
# "Nové zadání" in the middle of a drawing hides the area and empties both
# fields; the next "OK" shows a fresh picture. The second curve is drawn at
# half the scale, so any pixel left over from the first one lies away from it.
# Driven by the mouse.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
start_program
background=$(window_background)

type_text 30
click "$EDIT2_X" "$EDIT2_Y" 57 28
type_text 200
click "$OK_X" "$OK_Y" 75 25
wait_until 30 "the axes" axes_shown

# Wait until the first curve is 150 pixels left of the centre, where the
# second one, at a = 100, never comes.
left_loop_drawn() { black_extent && [ "$BLACK_LEFT" -ge 0 ] && [ "$BLACK_LEFT" -le $((272 - 150)) ]; }
wait_until 15 "the left loop of the first curve" left_loop_drawn

click "$NEW_X" "$NEW_Y" 129 25
wait_until 30 "the drawing area to give way to the window background" area_shows "$background"

# The caret is back in the t field; both fields are empty again, or the typed
# digits would add to what is left in them.
type_text 30
click "$EDIT2_X" "$EDIT2_Y" 57 28
type_text 100
click "$OK_X" "$OK_Y" 75 25
expect_curve 20 100 -90
