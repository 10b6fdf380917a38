#!/usr/bin/env bash
# The drawing area of the arm64 program under qemu is, pixel for pixel, the
# x86 program's for t 360, a 200. Each program runs on an X server of its
# own, the x86 one in a second run of this script (--x86 DIR), which keeps
# its latest drawing area in DIR. The pictures keep changing at the centre
# for a while after the curve looks whole, so the two are compared until
# they agree, within a deadline (stretched for qemu by tests/arm64/session.sh).
# Needs LINUX_PROGRAM (the x86 lemniskata).
if [ "${1:-}" = --x86 ]; then
  # shellcheck disable=SC2034  # read by the session helper
  PROGRAM=$LINUX_PROGRAM
fi
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"
: "${LINUX_PROGRAM:?}"

# t 360, a 200 and "OK" by keyboard; the whole curve appears.
draw() {
  type_text 360
  keys Tab Tab Tab
  type_text 200
  keys shift+Tab shift+Tab space
  expect_curve 30 200 -70
}

# area FILE: the drawing area as it is now.
area() {
  capture
  convert "$SHOT" -crop "${AREA_W}x${AREA_H}+$((ORIGIN_X + AREA_X))+$((ORIGIN_Y + AREA_Y))" +repage "$1"
}

start_display
start_program
if [ "${1:-}" = --x86 ]; then
  draw
  deadline=$(($(date +%s) + 150))
  until [ -e "$2/stop" ] || [ "$(date +%s)" -ge "$deadline" ]; do
    area "$2/x86.next.png"
    mv "$2/x86.next.png" "$2/x86.png"
  done
  exit 0
fi

# The arm64 program first: it is the slower one.
draw
bash "$0" --x86 "$WORK" &
STARTED+=($!)
same() {
  area "$WORK/arm64.png"
  [ -e "$WORK/x86.png" ] &&
    [ "$(compare -metric AE "$WORK/arm64.png" "$WORK/x86.png" "$WORK/difference.png" 2>&1)" = 0 ]
}
wait_until 20 "the same drawing area as the x86 program's" same
touch "$WORK/stop"
keys Tab Tab Tab Return   # "OK" -> "Nové zadání" -> a -> "Konec"
expect_box Confirm
keys y
expect_exit 10 0
