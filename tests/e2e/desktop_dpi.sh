#!/usr/bin/env bash
# Desktops at 120, 144 and 192 dpi (Xft.dpi, as GNOME and KDE set it on X11).
# Where Qt scales the window by a device pixel ratio (its default), the window
# is the 96-dpi one magnified. Where it does not (QT_ENABLE_HIGHDPI_SCALING=0),
# the window keeps its size, and the controls, their fonts and the drawing
# area are scaled by dpi / 96: seen whole once the window is made larger, the
# labels stay clear of the t field and the drawing area, and the curve is
# drawn about the centre of the larger area.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

# sc LENGTH: a 96-dpi length at DPI, rounded to the nearest pixel.
sc() { echo $((($1 * DPI * 2 + 96) / 192)); }

# labels_clear, in the layout scaled to DPI.
scaled_labels_clear() {
  capture
  local background group count right edit width
  background=$(probe pixel "$SHOT" $((ORIGIN_X + $(sc 420))) $((ORIGIN_Y + $(sc 630))))
  group=$(probe pixel "$SHOT" $((ORIGIN_X + $(sc 250))) $((ORIGIN_Y + $(sc 330))))
  edit=$(sc 312)
  width=$((edit - 4 - $(sc 64)))
  read -r count _ _ right _ < <(text_extent "$(sc 64)" "$(sc 248)" "$width" "$(sc 16)" "$group")
  [ "$count" -gt 100 ] && [ "$right" -lt $((width - 1)) ] || return 1
  read -r count _ < <(text_extent "$(sc 16)" "$(sc 424)" $(($(sc 432) - $(sc 16) - 2)) "$(sc 14)" "$background")
  [ "$count" -gt 100 ] || return 1
  probe uniform "$SHOT" $((ORIGIN_X + $(sc 432) + 1)) $((ORIGIN_Y + $(sc 40) + 1)) \
    $(($(sc 977) - $(sc 432) - 2)) $(($(sc 617) - $(sc 40) - 2)) "$background" >/dev/null
}

expect_scaled_labels_clear() {
  wait_until 10 "the labels at $DPI dpi to show their text clear of the t field and the drawing area" \
    scaled_labels_clear
}

client_size() { xdotool getwindowgeometry "$WIN" | sed -n 's/^ *Geometry: //p'; }
client_is() { [ "$(client_size)" = "$1" ]; }

# Where Qt magnifies by 2, every bitmap pixel is a 2 x 2 block on the screen.
halved_area_drawn() {
  capture
  convert "$SHOT" -crop "1090x1154+$((ORIGIN_X + 864))+$((ORIGIN_Y + 80))" +repage -sample 50% "$WORK/area.png"
  local rc=0
  REPORT=$("$SCREEN_PROBE" drawing "$WORK/area.png" 0 0 200 -70) || rc=$?
  [ "$rc" -ne 1 ] || fail "drawing area is wrong:"$'\n'"$REPORT"
  return "$rc"
}

# Under a fractional magnification: the axes reach as far as the area's
# rectangle scaled, and the curve appears inside it.
fractional_area_drawn() {
  capture
  local x y w h count left top right bottom
  x=$(sc 432) y=$(sc 40) w=$(($(sc 977) - $(sc 432))) h=$(($(sc 617) - $(sc 40)))
  read -r count left top right bottom < <(probe extent "$SHOT" $((ORIGIN_X + x)) $((ORIGIN_Y + y)) "$w" "$h" ffff00)
  [ "$count" -gt 0 ] || return 1
  near() { [ $(($1 - $2)) -ge -2 ] && [ $(($1 - $2)) -le 2 ]; }
  if ! near "$left" "$(sc 10)" || ! near "$right" $(($(sc 535) - 1)) || ! near "$top" "$(sc 10)" ||
    ! near "$bottom" $((h - 1)); then
    fail "axes end at $left,$top-$right,$bottom of ${w}x$h"
  fi
  read -r count left top right bottom < <(probe extent "$SHOT" $((ORIGIN_X + x)) $((ORIGIN_Y + y)) "$w" "$h" 000000)
  [ "$count" -gt 200 ]
}

start_display_sized 2560x1600
for DPI in 120 144 192; do
  desktop_dpi "$DPI"

  # Qt's device pixel ratio dpi / 96: the 96-dpi window magnified.
  unset QT_ENABLE_HIGHDPI_SCALING
  start_program
  size=$(client_size)
  if [ "${size%x*}" -lt $(($(sc 987) - 1)) ] || [ "${size%x*}" -gt "$(sc 987)" ]; then
    fail "at $DPI dpi Qt's window is $size, not 987 x 643 magnified"
  fi
  expect_scaled_labels_clear
  draw_by_keyboard
  if [ "$DPI" = 192 ]; then
    wait_until 30 "the whole curve at $DPI dpi" halved_area_drawn
  else
    wait_until 30 "the axes and the curve at $DPI dpi" fractional_area_drawn
  fi
  stop_program

  # No device pixel ratio: the window scales its own layout.
  export QT_ENABLE_HIGHDPI_SCALING=0
  start_program
  client_is 987x643 || fail "at $DPI dpi unscaled by Qt, the window is $(client_size), not 987 x 643"
  xdotool windowmove "$WIN" 0 0 windowsize "$WIN" 2400 1500
  wait_until 30 "the larger window" client_is 2400x1500
  at_origin() { xdotool getwindowgeometry "$WIN" | grep -q 'Position: 0,0 '; }
  wait_until 30 "the window in the top-left corner" at_origin
  ORIGIN_X=0 ORIGIN_Y=0
  expect_scaled_labels_clear
  draw_by_keyboard
  expect_curve_in "$(sc 432)" "$(sc 40)" $(($(sc 977) - $(sc 432))) $(($(sc 617) - $(sc 40))) 30 200 -70
  stop_program
done
