#!/usr/bin/env bash
# The program built with a timer source the system refuses: the window is
# never shown; the "Application Error" box, owned by no window, shows the
# wrapped message with the error icon and "OK"; Enter closes it and the
# process ends with exit code 1. Needs REFUSED_TIMER_PROGRAM.
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"
: "${REFUSED_TIMER_PROGRAM:?}"

start_display
wine_run "$REFUSED_TIMER_PROGRAM" >"$WORK/program.log" 2>&1 &
APP_PID=$!
STARTED+=("$APP_PID")
expect_box "Application Error" 30
text=$(window_probe box "Application Error" | tr -d '\r')
expected='^caption: Application Error
icon: error
text: Exception EReadError in module lemniskata_refused_timer\.exe at [0-9A-F]{16}\.
Error reading Timer1\.OnTimer: Not enough timers available\.

button: OK
owner: none$'
[[ "$text" =~ $expected ]] || fail "the box shows"$'\n'"$text"
window_shown '^Bernoulliova lemnisk' && fail "the main window was shown"
keys Return
expect_exit 10 1
