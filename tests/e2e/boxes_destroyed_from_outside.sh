#!/usr/bin/env bash
# Another X client destroys a message box (xdotool windowclose, i.e.
# XDestroyWindow), without a window manager and under openbox. The box counts
# as closed by its own close button: the t and a messages as OK, the closing
# question as a refusal. The main window then takes keys and clicks again, and
# what it has drawn, and goes on drawing, is untouched.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

# destroy_box CAPTION: the box is destroyed from outside; it goes, the program
# goes on and the main window has the keyboard again.
destroy_box() {
  local box
  box=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  xdotool windowclose "$box"
  expect_box_closed "$1"
}

# The drawing area holds a white picture with nothing drawn on it; or its
# top part does, above a box centred on the screen.
area_blank() { area_shows ffffff; }
area_top_blank() {
  capture
  probe uniform "$SHOT" $((ORIGIN_X + AREA_X)) $((ORIGIN_Y + AREA_Y)) "$AREA_W" 200 ffffff >/dev/null
}

# "Konec", then Y: the program ends with exit code 0, so keys still reach it.
end_by_keyboard() {
  keys Return
  expect_box Confirm
  keys y
  expect_exit 10 0
}

start_display
for manager in none openbox; do
  if [ "$manager" = openbox ]; then
    start_window_manager
  fi

  # -- The t message. "abc" leaves nothing to draw; the entry afterwards
  # starts the curve at t = -70, as the first one after start does.
  start_program
  background=$(window_background)
  type_text abc
  keys Tab space
  expect_box lemniskata
  destroy_box lemniskata
  area_shows "$background" || fail "$manager: the t message destroyed changed the drawing area"
  keys shift+Tab   # from "OK" back to the t field, its text selected
  type_text 30
  keys Tab Tab Tab
  type_text 200
  keys shift+Tab shift+Tab space
  expect_curve 20 200 -70
  keys Tab Tab Tab   # "OK" -> "Nové zadání" -> a -> "Konec"
  end_by_keyboard

  # -- The a message. t is taken, so the tracer runs with the a of "abc", 0:
  # the area gets its white picture and nothing on it.
  start_program
  type_text 30
  keys Tab Tab Tab
  type_text abc
  keys shift+Tab shift+Tab space
  expect_box lemniskata
  wait_until 30 "the blank picture behind the a message" area_top_blank
  destroy_box lemniskata
  area_blank || fail "$manager: the a message destroyed changed the drawing area"
  click "$NEW_X" "$NEW_Y" 129 25
  wait_until 30 "the drawing area to give way to the window background" area_shows "$background"
  type_text 30
  click "$EDIT2_X" "$EDIT2_Y" 57 28
  type_text 200
  click "$OK_X" "$OK_Y" 75 25
  expect_curve 20 200 -90
  keys Tab Tab   # "OK" -> "Nové zadání" -> a
  keys Tab       # -> "Konec"
  end_by_keyboard

  # -- The closing question, while the curve is drawn: it counts as No, and
  # the curve goes on to the end.
  start_program
  draw_by_keyboard
  wait_until 10 "the axes" axes_shown
  keys Tab Tab Tab Return
  expect_box Confirm
  destroy_box Confirm
  program_running || fail "$manager: the closing question destroyed ended the program"
  expect_curve 20 200 -70
  end_by_keyboard
done
