#!/usr/bin/env bash
# The Linux program's drawing area for t 360, a 200 typed by keyboard, which
# the page's must match pixel for pixel: the real program on an X server of
# its own. Once the curve is complete, its area goes to DIR/linux.rgb
# (545 x 577, 8-bit RGB), again and again, until DIR/stop appears or two
# minutes have passed.
# Needs what tests/e2e/session.sh needs (PROGRAM: the Linux lemniskata).
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"
OUT=${1:?usage: linux_reference.sh DIR}

start_display
start_program
type_text 360
keys Tab Tab Tab
type_text 200
keys shift+Tab shift+Tab space
expect_curve 60 200 -70

deadline=$(($(date +%s) + 120))
until [ -e "$OUT/stop" ] || [ "$(date +%s)" -ge "$deadline" ]; do
  capture
  convert "$SHOT" -crop "${AREA_W}x${AREA_H}+$((ORIGIN_X + AREA_X))+$((ORIGIN_Y + AREA_Y))" +repage \
    -depth 8 "rgb:$OUT/linux.next.rgb"
  mv "$OUT/linux.next.rgb" "$OUT/linux.rgb"
  sleep 0.2
done
