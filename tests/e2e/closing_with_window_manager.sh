#!/usr/bin/env bash
# Under a window manager, Alt+F4 asks the same question as "Konec": N keeps
# the program running, Y ends it with exit code 0.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
STARTED+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 "the window manager" wm_running
start_program

keys alt+F4
expect_box Confirm
keys n
expect_box_closed Confirm

keys alt+F4
expect_box Confirm
keys y
expect_exit 10 0
