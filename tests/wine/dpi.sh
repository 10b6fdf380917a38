#!/usr/bin/env bash
# At 125 % and 150 % (LogPixels 120 and 144) the window is laid out for the
# DPI, and its frame holds the scaled client: on Wine's 1600 x 1200 desktop
# t 360 and a 200 draw the curve across the whole drawing area, scaled, with
# no scroll bar; the window is owned by the application window, titled
# "lemniskata", which has the taskbar button. At 200 % (192) the frame would
# be larger than the screen: it is cut to the screen, and the client
# scrolls. The prefix's DPI is set for the program's start and put back to
# 96 when the case ends, whichever way it ends.
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"

set_log_pixels() {
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
trap 'rc=$?; set +e; set_log_pixels 96; (exit $rc); finish' EXIT

# sc LENGTH: a 96-dpi length at DPI, rounded half away from zero.
sc() { echo $((($1 * DPI * 2 + 96) / 192)); }
client() { window_probe client "$MAIN_CAPTION" | tr -d '\r'; }
# Wine's windows are one desktop's, whatever X server shows them: the probe
# must not read the window of an earlier case's program still going away.
no_main_window() { ! window_probe client "$MAIN_CAPTION" >/dev/null 2>&1; }

start_display
for DPI in 120 144 192; do
  set_log_pixels "$DPI" || fail "LogPixels $DPI not set"
  wait_until 30 "the main windows of earlier programs to go" no_main_window
  start_program
  size=$(client)
  if [ "$DPI" = 192 ]; then
    [[ $size == *hscroll* && $size == *vscroll* ]] ||
      fail "at $DPI dpi on a $("$WINE_RUN" "$WINE_PREFIX" --screen) screen the client is $size, without scroll bars"
  else
    [ "$size" = "$(sc 987) $(sc 643)" ] || fail "at $DPI dpi the client is $size, not $(sc 987) x $(sc 643)"
    # The taskbar button is the application window's, which owns this one.
    owner=$(window_probe owner "$MAIN_CAPTION" | tr -d '\r')
    [ "$owner" = "owner: lemniskata" ] || fail "the main window's owner: '$owner', not the application window"
    type_text 360
    keys Tab Tab Tab
    type_text 200
    keys shift+Tab shift+Tab space
    x=$(sc 432) y=$(sc 40)
    expect_curve_in "$x" "$y" $(($(sc 977) - x)) $(($(sc 617) - y)) 30 200 -70
  fi
  keys alt+F4
  expect_box Confirm
  keys y
  expect_exit 10 0
done
