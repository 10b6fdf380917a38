#!/usr/bin/env bash
# The drawing area of the Windows program under Wine is, pixel for pixel, the
# Linux program's for the same input, once each curve is complete: t 30 and
# t 360, a 200. Each program runs on an X server of its own; the Linux one in
# a second run of this script (--linux T FILE). Needs LINUX_PROGRAM (the
# Linux build's lemniskata).
if [ "${1:-}" = --linux ]; then
  unset E2E_PLATFORM_SESSION
  PROGRAM=$LINUX_PROGRAM
fi
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"
: "${LINUX_PROGRAM:?}"

# area T FILE: draws t T, a 200 by keyboard, waits for the whole curve and
# keeps the drawing area in FILE.
area() {
  type_text "$1"
  keys Tab Tab Tab
  type_text 200
  keys shift+Tab shift+Tab space
  expect_curve 30 200 -70
  capture
  convert "$SHOT" -crop "${AREA_W}x${AREA_H}+$((ORIGIN_X + AREA_X))+$((ORIGIN_Y + AREA_Y))" +repage "$2"
}

start_display
start_program
if [ "${1:-}" = --linux ]; then
  area "$2" "$3"
  exit 0
fi

for t in 30 360; do
  [ "$t" = 30 ] || start_program
  area "$t" "$WORK/windows-$t.png"
  keys alt+F4
  expect_box Confirm
  keys y
  expect_exit 10 0

  bash "$0" --linux "$t" "$WORK/linux-$t.png" || fail "the Linux program's drawing for t $t"
  differing=$(compare -metric AE "$WORK/windows-$t.png" "$WORK/linux-$t.png" "$WORK/difference-$t.png" 2>&1 || true)
  if [ "$differing" != 0 ]; then
    mkdir -p "$FAILED_SCREENS"
    cp "$WORK/windows-$t.png" "$WORK/linux-$t.png" "$WORK/difference-$t.png" "$FAILED_SCREENS/" 2>/dev/null || true
    fail "t $t: $differing pixels of the drawing area differ from the Linux program's"
  fi
done
