#!/usr/bin/env bash
# Under a window manager, Alt+F4 asks the same question as "Konec": N keeps
# the program running, Y ends it with exit code 0.
#
# Alt+F4 is the window manager's key: it closes the window the manager holds
# active, so every press waits until the manager has made the main window its
# active one (on a loaded machine that comes well after the X focus).
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
STARTED+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 30 "the window manager" wm_running
start_program

wm_active_window() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$active" ] && [ $((active)) -eq "$WIN" ]
}

wait_until 30 "the window manager to activate the main window" wm_active_window
keys alt+F4
expect_box Confirm
keys n
expect_box_closed Confirm

wait_until 30 "the window manager to activate the main window again" wm_active_window
keys alt+F4
expect_box Confirm
keys y
expect_exit 10 0
