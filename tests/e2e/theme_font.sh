#!/usr/bin/env bash
# A platform theme that sets the application font (qt6ct, as a user of a
# desktop without its own Qt theme would have it): at start and when the user
# picks another font while the program runs. The theme's font reaches the
# application (the message boxes grow with it), and the main window stays,
# pixel for pixel, as it is without a theme.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

# The size of the box that "OK" with empty fields brings; the focus is on "OK".
refusal_box_size() {
  keys space
  expect_box lemniskata
  local box
  box=$(xdotool search --onlyvisible --name '^lemniskata$' | head -n 1)
  xdotool getwindowgeometry "$box" | sed -n 's/^ *Geometry: //p'
  keys Return
  expect_box_closed lemniskata
}

# theme_font FAMILY POINTS: qt6ct's general font, saved the way qt6ct saves it
# (a new file put in the old one's place).
theme_font() {
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '[Appearance]\nstyle=Fusion\n\n[Fonts]\ngeneral="%s,%s,-1,5,50,0,0,0,0,0"\nfixed="DejaVu Sans Mono,%s,-1,5,50,0,0,0,0,0"\n' \
    "$1" "$2" "$2" >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf.new"
  mv "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf.new" "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
}

# settled_shot FILE: the window once two screenshots in a row agree (the box
# that was over it has gone and it is painted again).
settled() {
  window_shot "$WORK/previous.png"
  window_shot "$1"
  same_picture "$WORK/previous.png" "$1" 2>/dev/null
}
settled_shot() { wait_until 10 "the window to settle" settled "$1"; }

# like_plain NAME: the window, once settled, is the one without a theme.
like_plain() {
  settled_shot "$WORK/$1.png"
  same_picture "$WORK/plain.png" "$WORK/$1.png"
}

start_display

# Without a theme.
start_program
keys Tab
plain_box=$(refusal_box_size)
settled_shot "$WORK/plain.png"
stop_program

# qt6ct with a wider face at start.
theme_font "DejaVu Sans" 14
export QT_QPA_PLATFORMTHEME=qt6ct
start_program
keys Tab
themed_box=$(refusal_box_size)
[ "$themed_box" != "$plain_box" ] || fail "the theme's font did not reach the application (box $themed_box)"
like_plain themed || fail "the theme's font changed the window"

# The user picks another font while the program runs.
theme_font "DejaVu Serif" 20
box_changed() { [ "$(refusal_box_size)" != "$themed_box" ]; }
wait_until 20 "the new theme font to reach the application" box_changed
like_plain swapped || fail "the theme's new font changed the window"
