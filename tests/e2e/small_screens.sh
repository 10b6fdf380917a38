#!/usr/bin/env bash
# Screens smaller than the 995 x 670 window, under a window manager (openbox):
# 800 x 600 and 1024 x 600, as on small school laptops, and 1280 x 1024 at
# 144 dpi, where Qt magnifies the window by 1.5. The frame stays within the
# work area: centred on an axis where it fits, cut to the work area where it
# does not. The client then scrolls, so that every control can be reached:
# the curve, seen whole by scrolling, is exact, and "Konec" can be clicked.
# On 1280 x 1024 at 96 dpi, where the window fits, it stays at the centre.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

# frame_and_work_area: the main window's frame FRAME_X FRAME_Y FRAME_W
# FRAME_H (the client with the frame extents openbox puts around it) and the
# desktop's work area WA_X WA_Y WA_W WA_H.
frame_and_work_area() {
  client_origin
  local info left right top bottom
  info=$(xwininfo -id "$WIN")
  read -r left right top bottom < <(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  FRAME_X=$((ORIGIN_X - left)) FRAME_Y=$((ORIGIN_Y - top))
  FRAME_W=$(($(sed -n 's/^ *Width: *//p' <<<"$info") + left + right))
  FRAME_H=$(($(sed -n 's/^ *Height: *//p' <<<"$info") + top + bottom))
  read -r WA_X WA_Y WA_W WA_H < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4)
}
frame_known() { xprop -id "$WIN" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# expect_frame_on_axis NAME POS LENGTH START EXTENT DESIGNED: the frame's
# POS..POS+LENGTH lies within START..START+EXTENT; where DESIGNED (995 or 670)
# fits, the frame starts where the desktop's centre puts it, otherwise it
# spans the work area.
expect_frame_on_axis() {
  local name=$1 pos=$2 length=$3 start=$4 extent=$5 designed=$6
  [ "$pos" -ge "$start" ] && [ $((pos + length)) -le $((start + extent)) ] ||
    fail "$SCREEN: the frame reaches $pos..$((pos + length)) $name, out of the work area $start..$((start + extent))"
  if [ "$designed" -le "$extent" ]; then
    [ "$pos" -eq $((start + (extent - designed) / 2)) ] || fail "$SCREEN: the frame starts at $pos $name, not centred"
  else
    [ "$pos" -eq "$start" ] && [ "$length" -eq "$extent" ] ||
      fail "$SCREEN: the frame is cut to $pos..$((pos + length)) $name, not to the work area"
  fi
}

# scroll BUTTON...: the wheel over the window's client: 4 up, 5 down, 6 left,
# 7 right; enough turns to reach the end.
scroll() {
  local button
  xdotool mousemove $((ORIGIN_X + 200)) $((ORIGIN_Y + 150))
  for button in "$@"; do
    xdotool click --repeat 12 --delay 10 "$button"
  done
}

# area_in_shot: from the yellow axes on the last screenshot, the drawing
# area's top-left AREA_LEFT AREA_TOP on the screen, and whether its top rows
# (TOP_SHOWN) and its bottom row (BOTTOM_SHOWN) are in sight. The horizontal
# axis starts 10 pixels right of the area's left edge in row 288; the
# vertical one runs from row 10 to the last row, 576.
area_in_shot() {
  local count left top right bottom row
  read -r count left top right bottom < <(probe extent "$SHOT" 0 0 "${SCREEN%x*}" "${SCREEN#*x}" ffff00)
  [ "$count" -gt 0 ] || return 1
  read -r count _ row _ _ < <(probe extent "$SHOT" "$left" 0 1 "${SCREEN#*x}" ffff00)
  AREA_LEFT=$((left - 10)) AREA_TOP=$((row - 288))
  TOP_SHOWN=$([ "$top" -eq $((AREA_TOP + 10)) ] && [ "$AREA_TOP" -ge "$ORIGIN_Y" ] && echo 1 || echo 0)
  BOTTOM_SHOWN=$([ "$bottom" -eq $((AREA_TOP + 576)) ] && echo 1 || echo 0)
}

# curve_seen_by_scrolling: the upper half of the area from a screenshot
# scrolled to the top, the lower from one scrolled to the bottom, both
# scrolled to the right; put together they show the whole curve. False while
# it grows; fails at a wrong pixel.
curve_seen_by_scrolling() {
  scroll 7 4
  capture
  area_in_shot && [ "$TOP_SHOWN" = 1 ] || fail "$SCREEN: scrolled up, the top of the drawing area is not in sight"
  convert "$SHOT" -crop "545x289+$AREA_LEFT+$AREA_TOP" +repage "$WORK/upper.png"
  scroll 5
  capture
  area_in_shot && [ "$BOTTOM_SHOWN" = 1 ] || fail "$SCREEN: scrolled down, the bottom of the drawing area is not in sight"
  convert "$SHOT" -crop "545x288+$AREA_LEFT+$((AREA_TOP + 289))" +repage "$WORK/lower.png"
  convert "$WORK/upper.png" "$WORK/lower.png" -append "$WORK/area.png"
  local rc=0
  REPORT=$(probe drawing "$WORK/area.png" 0 0 200 -70) || rc=$?
  [ "$rc" -ne 1 ] || fail "$SCREEN: the drawing area, seen by scrolling, is wrong:"$'\n'"$REPORT"
  return "$rc"
}

for SCREEN in 800x600 1024x600 1280x1024; do
  start_display_sized "$SCREEN"
  start_window_manager
  start_program
  wait_until 10 "the window manager's frame" frame_known
  frame_and_work_area
  expect_frame_on_axis across "$FRAME_X" "$FRAME_W" "$WA_X" "$WA_W" 995
  expect_frame_on_axis down "$FRAME_Y" "$FRAME_H" "$WA_Y" "$WA_H" 670

  draw_by_keyboard
  wait_until 30 "the whole curve, seen by scrolling" curve_seen_by_scrolling

  # "Konec", clicked once the client is scrolled back to its top-left corner.
  scroll 4 6
  click 296 456 97 33
  expect_box Confirm
  keys y
  expect_exit 10 0
done

# Qt's own magnification by 1.5 (Xft.dpi 144): the window of 995 x 670
# logical pixels is wider than the screen's 853.
SCREEN=1280x1024
start_display_sized "$SCREEN"
desktop_dpi 144
start_window_manager
start_program
wait_until 10 "the window manager's frame" frame_known
frame_and_work_area
# Cut across, to the work area's edges but for the rounding of a pixel and a
# half to whole pixels.
[ "$FRAME_X" -ge "$WA_X" ] && [ $((FRAME_X + FRAME_W)) -le $((WA_X + WA_W)) ] &&
  [ $((FRAME_X - WA_X)) -le 2 ] && [ $((WA_X + WA_W - FRAME_X - FRAME_W)) -le 2 ] ||
  fail "at 144 dpi the frame reaches $FRAME_X..$((FRAME_X + FRAME_W)) across, not the work area $WA_X..$((WA_X + WA_W))"
[ "$FRAME_Y" -ge "$WA_Y" ] && [ $((FRAME_Y + FRAME_H)) -le $((WA_Y + WA_H)) ] ||
  fail "at 144 dpi the frame reaches $FRAME_Y..$((FRAME_Y + FRAME_H)) down, out of the work area $WA_Y..$((WA_Y + WA_H))"

# Scrolled to the right, the whole drawing area is in sight: its axes as long
# as the area magnified, and the curve on it.
magnified_area_drawn() {
  scroll 7
  capture
  local count left top right bottom
  read -r count left top right bottom < <(probe extent "$SHOT" 0 0 1280 1024 ffff00)
  [ "$count" -gt 0 ] || return 1
  near() { [ $(($1 - $2)) -ge -2 ] && [ $(($1 - $2)) -le 2 ]; }
  near $((right - left)) $((802 - 15)) && near $((bottom - top)) $((865 - 15)) ||
    fail "at 144 dpi, scrolled to the right, the axes span $left,$top-$right,$bottom"
  read -r count _ < <(probe extent "$SHOT" "$left" "$top" $((right - left)) $((bottom - top)) 000000)
  [ "$count" -gt 200 ]
}
draw_by_keyboard
wait_until 30 "the axes and the curve at 144 dpi, scrolled to the right" magnified_area_drawn
