#!/usr/bin/env bash
# The whole entry by keyboard: t goes into the field that has the caret at
# start, the focus walks t -> OK -> Nové zadání -> a, back two steps to "OK",
# and Space presses it. The white area shows the yellow axes and the curve for
# a = 200 grows from t = -70 until every segment is there.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_display
start_program

draw_by_keyboard
expect_curve 20 200 -70
