#!/usr/bin/env bash
# "Konec" asks before ending. Esc answers No: the program goes on and the
# focus stays on "Konec", so Enter asks again; Enter on the default "Yes" ends
# the program with exit code 0.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
start_program

keys shift+Tab Return   # from the t field back to "Konec"
expect_box Confirm
keys Escape
expect_box_closed Confirm

keys Return
expect_box Confirm
keys Return
expect_exit 10 0
