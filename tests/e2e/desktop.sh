# shellcheck shell=bash
# Sourced after session.sh by the cases that put the program on desktops other
# than the plain test server: other screen sizes and DPIs, a private fontconfig,
# a platform theme. Reads the window back from screenshots as session.sh does.

# start_display_sized WxH[xDEPTH]: the case's X server with a screen of that
# size, 24 bits deep unless DEPTH says otherwise.
start_display_sized() {
  local screen=$1
  [[ $screen == *x*x* ]] || screen+=x24
  exec {fd}>"$WORK/display"
  Xvfb -displayfd "$fd" -noreset -screen 0 "$screen" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  STARTED+=($!)
  exec {fd}>&-
  wait_until 10 "the X server" grep -q '^[0-9]\+$' "$WORK/display"
  DISPLAY=":$(head -n 1 "$WORK/display")"
  export DISPLAY
}

# desktop_dpi DPI: the desktop's DPI as GNOME and KDE set it on X11, for the
# programs started from now on.
desktop_dpi() {
  echo "Xft.dpi: $1" | xrdb -merge
  [ "$(xrdb -query | sed -n 's/^Xft\.dpi:\s*//p')" = "$1" ] || fail "Xft.dpi not set to $1"
}

# fonts_without FAMILY...: a private fontconfig set-up that knows every font
# of the system except those families; exported as FONTCONFIG_FILE.
fonts_without() {
  local conf="$WORK/fonts-without.conf" family
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    echo '  <include ignore_missing="no">/etc/fonts/fonts.conf</include>'
    echo '  <selectfont><rejectfont>'
    for family in "$@"; do
      echo "    <pattern><patelt name=\"family\"><string>$family</string></patelt></pattern>"
    done
    echo '  </rejectfont></selectfont>'
    echo '</fontconfig>'
  } >"$conf"
  export FONTCONFIG_FILE="$conf"
  for family in "$@"; do
    ! fc-list : family | grep -qix "$family" || fail "fontconfig still offers $family"
  done
}

stop_program() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  wait_until 30 "the main window to go" window_gone '^Bernoulliova lemnisk'
}

# text_extent X Y W H BACKGROUND: "count left top right bottom" of the pixels
# in that client rectangle of the last screenshot that are not BACKGROUND.
text_extent() {
  probe extent "$SHOT" $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) "$3" "$4" "!$5"
}

# labels_clear: in a new screenshot, the labels show their text, and none
# runs into the t field's columns or the drawing area, which has no picture
# yet. False, too, while the window is not yet painted.
labels_clear() {
  capture
  local background group count right
  background=$(probe pixel "$SHOT" $((ORIGIN_X + BACKGROUND_X)) $((ORIGIN_Y + BACKGROUND_Y)))
  # The group box has a shade of its own.
  group=$(probe pixel "$SHOT" $((ORIGIN_X + 250)) $((ORIGIN_Y + 330)))
  # The t prompt (window rows 248-263) ends before the t field at x = 312,
  # whose frame may blend into the columns just left of it.
  read -r count _ _ right _ < <(text_extent 64 248 244 16 "$group")
  [ "$count" -gt 100 ] && [ "$right" -lt 243 ] || return 1
  # The note under the group box (rows 424-437) shows its text ...
  read -r count _ < <(text_extent 16 424 416 14 "$background")
  [ "$count" -gt 100 ] || return 1
  # ... and neither it nor any other label reaches into the drawing area.
  probe uniform "$SHOT" $((ORIGIN_X + AREA_X)) $((ORIGIN_Y + AREA_Y)) "$AREA_W" "$AREA_H" "$background" >/dev/null
}

expect_labels_clear() {
  wait_until 10 "the labels to show their text clear of the t field and the drawing area" labels_clear
}

# window_shot FILE: the main window's client area from a new screenshot.
window_shot() {
  capture
  convert "$SHOT" -crop "$(xdotool getwindowgeometry "$WIN" | sed -n 's/^ *Geometry: //p')+$ORIGIN_X+$ORIGIN_Y" +repage "$1"
}

# same_picture A B: the two pictures differ in no pixel.
same_picture() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = 0 ] || { echo "$differ pixels differ" >&2; return 1; }
}

