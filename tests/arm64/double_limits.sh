#!/usr/bin/env bash
# The t field at the largest double, on the arm64 program under qemu. A text
# whose extended value lies halfway between the largest double and 2^1024
# rounds to infinity when it is stored: the overflow box, pixel for pixel
# the one "1e400" brings. One a little smaller is the largest double: no box,
# the axes, and the curve (a t above zero opens the gate). Deadlines are
# stretched for qemu by tests/arm64/session.sh.
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"
# shellcheck source=../e2e/desktop.sh
source "$(dirname "$0")/../e2e/desktop.sh"

# box_shot CAPTION FILE: the open box, as it is on the screen.
box_shot() {
  local box info
  box=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  info=$(xwininfo -id "$box")
  capture
  convert "$SHOT" -crop "$(sed -n 's/^ *Width: *//p' <<<"$info")x$(sed -n 's/^ *Height: *//p' <<<"$info")+$(
    sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")+$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")" \
    +repage "$2"
}

start_display
start_program
background=$(window_background)

type_text 1e400
keys Tab space
expect_box lemniskata
box_shot lemniskata "$WORK/overflow.png"
keys Return
expect_box_closed lemniskata

keys shift+Tab   # from "OK" to the t field, its text selected
type_text 1.79769313486231580793728971405301e308
keys Tab space
expect_box lemniskata
box_shot lemniskata "$WORK/limit.png"
same_picture "$WORK/overflow.png" "$WORK/limit.png" || fail "the box for the midpoint is not the overflow box"
keys Return
expect_box_closed lemniskata
# What the box covered is repainted when it has gone; a drawn axis would stay.
wait_until 10 "the drawing area unchanged by an overflowing t" area_shows "$background"

keys shift+Tab
type_text 1.7976931348623158e308
keys Tab Tab Tab
type_text 200
keys shift+Tab shift+Tab space
expect_curve 30 200 -70
window_shown '^lemniskata$' && fail "a box opened for the largest double"

keys Tab Tab Tab Return   # "OK" -> "Nové zadání" -> a -> "Konec"
expect_box Confirm
keys y
expect_exit 10 0
