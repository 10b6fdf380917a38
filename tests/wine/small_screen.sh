#!/usr/bin/env bash
# The common school laptop: a 1366 x 768 screen at 125 % (LogPixels 120). The
# frame is cut to the screen's height, so the client scrolls vertically; it
# takes the vertical bar's width from the screen's spare width, so that it
# needs no horizontal bar. At most one bar shows, and scrolled to its ends the
# client shows the whole drawing area: its left, right and top edges at the
# start, its bottom edge at the end. The display is set to 1366 x 768 for the
# case (a mode added to the X server with RandR), as in Windows' display
# settings, and is put back to its size, and the prefix to 96 dpi, when the
# case ends, whichever way it ends.
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"

set_log_pixels() {
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# set_screen W H: the display's resolution, as its settings change it.
set_screen() {
  [ "$(window_probe screen "$1" "$2" | tr -d '\r')" = "$1 $2 $1 $2" ] || fail "the screen is not $1 x $2"
}
read -r full_width full_height < <("$WINE_RUN" "$WINE_PREFIX" --screen | tr x ' ')
restore() {
  set +e
  set_log_pixels 96
  window_probe screen "$full_width" "$full_height" >/dev/null 2>&1 ||
    echo "the screen could not be put back to $full_width x $full_height" >&2
}
trap 'rc=$?; restore; (exit $rc); finish' EXIT

# sc LENGTH: a 96-dpi length at 120 dpi, rounded half away from zero.
sc() { echo $((($1 * 120 * 2 + 96) / 192)); }

start_display
xrandr | grep -q '^ *1366x768 ' || {
  xrandr --newmode 1366x768 85.25 1366 1440 1576 1784 768 771 781 798 -hsync +vsync &&
    xrandr --addmode screen 1366x768
} || fail "no 1366 x 768 mode for the X server's screen"
set_screen 1366 768
set_log_pixels 120 || fail "LogPixels 120 not set"
start_program
size=$(window_probe client "$MAIN_CAPTION" | tr -d '\r')
[[ $size == *hscroll*vscroll* ]] && fail "two scroll bars where one is needed: the client is $size"
window_probe reach "$MAIN_CAPTION" | tr -d '\r' >"$WORK/reach" || fail "no drawing area in the main window"
read -r width height _ <<<"$size"
{
  read -r left top right _
  read -r _ _ _ bottom
} <"$WORK/reach"
# The drawing area is 545 pixels wide at 96 dpi, at 432 in the client.
[ "$((right - left))" = "$(($(sc 977) - $(sc 432)))" ] || fail "the drawing area is $(cat "$WORK/reach")"
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$width" ] ||
  fail "scrolled to the top left, the client ($size) shows the drawing area at $(head -n 1 "$WORK/reach")"
[ "$bottom" -le "$height" ] ||
  fail "scrolled to the bottom right, the client ($size) shows the drawing area at $(tail -n 1 "$WORK/reach")"
keys alt+F4
expect_box Confirm
keys y
expect_exit 10 0
echo "1366 x 768 at 120 dpi: client $size, the whole drawing area within reach"
