#!/usr/bin/env bash
# A message box has a title and a close button, and nothing to minimise or
# maximise it with: a minimised box would leave the window below it blocked
# with nothing on the screen to bring the box back.
#  - X11: the box asks the window manager for a title, a border and a close
#    function only (_MOTIF_WM_HINTS).
#  - Wayland, under a compositor that leaves the title bars to Qt (weston,
#    headless, read back with weston-screenshooter): the title bar of the
#    closing question shows its caption and one mark right of it, the close
#    button; the main window's own shows three there (minimise, maximise,
#    close), which shows that such buttons would be seen. The program is the
#    build that presses "Konec" on SIGUSR1 (KONEC_PROGRAM): nothing of ours
#    can type into weston.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
: "${KONEC_PROGRAM:?}"

# -- X11
start_display
start_program
keys shift+Tab Return
expect_box Confirm
box=$(xdotool search --onlyvisible --name '^Confirm$' | head -n 1)
read -r flags functions decorations _ < <(xprop -id "$box" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ,)
# functions: all 0x1, minimise 0x8, maximise 0x10; decorations: all 0x1,
# minimise 0x20, maximise 0x40
[ $((flags & 1)) -ne 0 ] && [ $((functions & 0x19)) -eq 0 ] ||
  fail "X11: the box allows the functions $functions (flags $flags)"
[ $((flags & 2)) -ne 0 ] && [ $((decorations & 0x61)) -eq 0 ] ||
  fail "X11: the box asks for the decorations $decorations (flags $flags)"
keys Escape
expect_box_closed Confirm

# -- Wayland: weston, headless, its title bars drawn by its clients.
WESTON_DIR="$WORK/weston"
mkdir -m 700 "$WESTON_DIR" "$WORK/shots"
cat >"$WORK/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff405060
panel-position=none
locking=false
animation=none
startup-animation=none
INI
XDG_RUNTIME_DIR="$WESTON_DIR" weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
  --socket=lemniskata-weston --config="$WORK/weston.ini" --debug >"$WORK/weston.log" 2>&1 &
STARTED+=($!)
weston_up() { [ -S "$WESTON_DIR/lemniskata-weston" ]; }
wait_until 10 "weston" weston_up

# shot FILE: the screen, from weston.
shot() {
  rm -f "$WORK/shots"/*.png
  (cd "$WORK/shots" && XDG_RUNTIME_DIR="$WESTON_DIR" WAYLAND_DISPLAY=lemniskata-weston weston-screenshooter) \
    >/dev/null 2>&1 || return 1
  mv "$WORK/shots"/*.png "$1"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# changed_from REF FILE: two screenshots in a row agree, and differ from REF;
# the second goes to FILE.
changed_from() {
  shot "$WORK/first.png" && shot "$2" && same "$WORK/first.png" "$2" && ! same "$1" "$2"
}
# changed_part A B: X Y W H of the part of the screen that differs.
changed_part() {
  convert "$1" "$2" -compose difference -composite "$WORK/difference.png"
  local count left top right bottom
  read -r count left top right bottom < <(probe extent "$WORK/difference.png" 0 0 1280 1024 '!000000')
  echo "$left $top $((right - left + 1)) $((bottom - top + 1))"
}
# marks_after_title SHOT X Y W: the marks in the title bar of the window whose
# top-left corner is at X Y, W wide, right of its title (the widest mark),
# counted in MARKS. The bar's edge rows and columns are left out.
marks_after_title() {
  local left right widest=0 titleRight=0
  local -a found=()
  while read -r left right; do
    found+=("$left $right")
    if [ $((right - left)) -gt "$widest" ]; then
      widest=$((right - left)) titleRight=$right
    fi
  done < <(probe marks "$1" $(($2 + 4)) $(($3 + 4)) $(($4 - 8)) 17 8)
  MARKS=0
  for mark in "${found[@]}"; do
    read -r left _ <<<"$mark"
    [ "$left" -le "$titleRight" ] || MARKS=$((MARKS + 1))
  done
  echo "marks in the title bar (left right): ${found[*]}" >&2
}

desktop_shown() { shot "$WORK/desktop.png" && [ "$(probe pixel "$WORK/desktop.png" 0 0)" = 405060 ]; }
wait_until 10 "weston's background" desktop_shown
env -u DISPLAY XDG_RUNTIME_DIR="$WESTON_DIR" WAYLAND_DISPLAY=lemniskata-weston QT_QPA_PLATFORM=wayland \
  "$KONEC_PROGRAM" >"$WORK/program.log" 2>&1 &
APP_PID=$!
STARTED+=("$APP_PID")
wait_until 20 "the main window on weston" changed_from "$WORK/desktop.png" "$WORK/window.png"
read -r x y w _ < <(changed_part "$WORK/desktop.png" "$WORK/window.png")
marks_after_title "$WORK/window.png" "$x" "$y" "$w"
[ "$MARKS" -eq 3 ] || fail "Wayland: the main window's title bar shows $MARKS marks right of its title, not 3"

kill -USR1 "$APP_PID"
wait_until 20 "the closing question on weston" changed_from "$WORK/window.png" "$WORK/box.png"
read -r x y w _ < <(changed_part "$WORK/window.png" "$WORK/box.png")
marks_after_title "$WORK/box.png" "$x" "$y" "$w"
cp "$WORK/box.png" "$SHOT"   # kept if the case fails
[ "$MARKS" -eq 1 ] || fail "Wayland: the box's title bar shows $MARKS marks right of its title, not the close button alone"
program_running || fail "the program ended"
