#!/usr/bin/env bash
# The drawing area of the Windows program under Wine is, pixel for pixel, the
# Linux program's for the same input: t 30 and t 360, a 200. Each program runs
# on an X server of its own, the Linux one in a second run of this script
# (--linux T DIR), which keeps its latest drawing area in DIR. The pictures
# keep changing at the centre for a while after the curve looks whole, so
# the two are compared until they agree, within a deadline. Needs
# LINUX_PROGRAM (the Linux build's lemniskata).
if [ "${1:-}" = --linux ]; then
  unset E2E_PLATFORM_SESSION
  # shellcheck disable=SC2034  # read by the session helper
  PROGRAM=$LINUX_PROGRAM
fi
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"
: "${LINUX_PROGRAM:?}"

# draw T: t T, a 200 and "OK" by keyboard; the whole curve appears.
draw() {
  type_text "$1"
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
if [ "${1:-}" = --linux ]; then
  draw "$2"
  deadline=$(($(date +%s) + 60))
  until [ -e "$3/stop" ] || [ "$(date +%s)" -ge "$deadline" ]; do
    area "$3/linux.next.png"
    mv "$3/linux.next.png" "$3/linux.png"
  done
  exit 0
fi

same() {
  area "$WORK/windows.png"
  [ -e "$WORK/$t/linux.png" ] &&
    [ "$(compare -metric AE "$WORK/windows.png" "$WORK/$t/linux.png" "$WORK/difference.png" 2>&1)" = 0 ]
}

for t in 30 360; do
  [ "$t" = 30 ] || start_program
  draw "$t"
  mkdir -p "$WORK/$t"
  bash "$0" --linux "$t" "$WORK/$t" &
  linux=$!
  STARTED+=("$linux")
  wait_until 40 "t $t: the same drawing area as the Linux program's" same
  touch "$WORK/$t/stop"
  wait "$linux" || fail "the Linux program's drawing for t $t"
  keys alt+F4
  expect_box Confirm
  keys y
  expect_exit 10 0
done
