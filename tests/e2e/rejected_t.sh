#!/usr/bin/env bash
# A t that is not a number is refused in a box captioned with the program's
# name; Enter closes it and leaves the focus on "OK", so Space asks again.
# Nothing is drawn: the refused text carries no digit.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
start_program
background=$(window_background)

type_text abc
keys Tab space
expect_box lemniskata
keys Return
expect_box_closed lemniskata

keys space
expect_box lemniskata
keys Return
expect_box_closed lemniskata
area_shows "$background" || fail "a refused t changed the drawing area"
