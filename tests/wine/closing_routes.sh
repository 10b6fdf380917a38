#!/usr/bin/env bash
# The other ways of closing the window, all through the same question: Alt+F4
# answered with N keeps the program running; the log-off query, sent by a
# probe inside Wine, asks too: "&No" objects to the log-off and the program
# runs on, "&Yes" consents, and the end of the session ends the program with
# exit code 0.
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"

start_display
start_program

keys alt+F4
expect_box Confirm
keys n
expect_box_closed Confirm

window_probe endsession "$MAIN_CAPTION" >"$WORK/query1" &
query=$!
expect_box Confirm
keys Escape
expect_box_closed Confirm
wait "$query" || fail "the log-off probe failed"
[ "$(tr -d '\r' <"$WORK/query1")" = objects ] || fail "the log-off query was answered '$(cat "$WORK/query1")'"

window_probe endsession "$MAIN_CAPTION" >"$WORK/query2" &
query=$!
expect_box Confirm
keys y
wait "$query" || fail "the log-off probe failed"
[ "$(tr -d '\r' <"$WORK/query2")" = consent ] || fail "the log-off query was answered '$(cat "$WORK/query2")'"
expect_exit 10 0
