#!/usr/bin/env bash
# Under a window manager, Alt+F4 asks the same question as "Konec": N keeps
# the program running, Y ends it with exit code 0. Each press brings exactly
# one question.
#
# Alt+F4 is the window manager's key: it closes the window the manager holds
# active, so every press waits until the manager has made the main window its
# active one (on a loaded machine that comes well after the X focus). Even
# then openbox now and then lets a press through to the window while it is
# still busy with its own activation work, and a plain Qt window loses that
# press just the same. So a press that brings no box within a few seconds is
# made again; a watcher records every box that is ever shown, so that a
# program that answered two presses with two questions still fails.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
start_window_manager
start_program

wm_active_window() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$active" ] && [ $((active)) -eq "$WIN" ]
}

# Every 50 ms, the ids of the "Confirm" boxes on the screen, on one line.
BOXES="$WORK/boxes"
: >"$BOXES"
while :; do
  { xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null || true; } | sort | paste -sd ' ' >>"$BOXES"
  sleep 0.05
done &
STARTED+=($!)

# close_by_manager: Alt+F4 on the active main window until the question comes.
close_by_manager() {
  local deadline=$(($(date +%s%N) + 60 * 1000000000)) retry
  wait_until 30 "the window manager to activate the main window" wm_active_window
  while :; do
    keys alt+F4
    retry=$(($(date +%s%N) + 5 * 1000000000))
    until window_shown '^Confirm$'; do
      program_running || fail "the program ended on Alt+F4 without an answer"
      [ "$(date +%s%N)" -lt "$deadline" ] || fail "no box captioned 'Confirm' for 60 s of Alt+F4 presses"
      if [ "$(date +%s%N)" -ge "$retry" ]; then
        echo "no box 5 s after Alt+F4: pressing it again" >&2
        continue 2
      fi
      sleep 0.05
    done
    break
  done
  expect_box Confirm
}

# boxes_seen: the number of distinct boxes the watcher has seen so far; fails
# when it ever saw two at once.
boxes_seen() {
  awk 'NF > 1 { print "two boxes at once: " $0 > "/dev/stderr"; bad = 1 }
       { for (i = 1; i <= NF; i++) seen[$i] = 1 }
       END { n = 0; for (id in seen) n++; print n; exit bad }' "$BOXES"
}

close_by_manager
keys n
expect_box_closed Confirm

close_by_manager
keys y
expect_exit 10 0

seen=$(boxes_seen) || fail "more than one question was open at a time"
[ "$seen" -eq 2 ] || fail "two presses answered should show two questions, $seen were shown"
