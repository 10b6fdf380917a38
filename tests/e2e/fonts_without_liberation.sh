#!/usr/bin/env bash
# A desktop without Liberation Sans. With another face of the same widths
# (Nimbus Sans) and with none (DejaVu Sans, about a tenth wider) the labels
# show their text without running into the t field or the drawing area, and
# the curve is drawn as on the test machine.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

start_display
for rejected in "Liberation Sans" "Liberation Sans|Arimo|Nimbus Sans|Nimbus Sans L"; do
  IFS='|' read -r -a families <<<"$rejected"
  fonts_without "${families[@]}"
  echo "without $rejected, fontconfig's sans-serif is $(fc-match -f '%{family}' sans-serif)"
  start_program
  expect_labels_clear
  draw_by_keyboard
  expect_curve 20 200 -70
  stop_program
done
