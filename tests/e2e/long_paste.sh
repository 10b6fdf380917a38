#!/usr/bin/env bash
# Ten million digits pasted into the t field from the X clipboard (xclip):
# the field goes on taking keys, the text arrives whole, and "OK" gives what
# such a text calls for, the error box "Floating point overflow." (pixel for
# pixel the box that "1e400" brings). The program's memory grows by no more
# than 200 MiB on the way (the text itself takes 20 MB; laid out whole, as
# QLineEdit does it, it took 700 MB and more). The program then ends
# normally.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

# box_shot CAPTION FILE: the open box, as it is on the screen.
box_shot() {
  local box info
  box=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  info=$(xwininfo -id "$box")
  capture
  convert "$SHOT" -crop "$(sed -n 's/^ *Width: *//p' <<<"$info")x$(sed -n 's/^ *Height: *//p' <<<"$info")+$(
    sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")+$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")" \
    +repage "$2"
}

start_display
start_program

type_text 1e400
keys Tab space
expect_box lemniskata
box_shot lemniskata "$WORK/overflow.png"
keys Return
expect_box_closed lemniskata

head -c 10000000 /dev/zero | tr '\0' 7 >"$WORK/digits"
xclip -quiet -selection clipboard -i "$WORK/digits" 2>/dev/null &
STARTED+=($!)
clipboard_owned() { xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1; }
wait_until 10 "the digits on the clipboard" clipboard_owned

peak_kib() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$APP_PID/status"; }
before=$(peak_kib)
keys shift+Tab   # from "OK" to the t field, its text selected
keys ctrl+v End 1 BackSpace
keys Tab space
expect_box lemniskata 60
box_shot lemniskata "$WORK/pasted.png"
same_picture "$WORK/overflow.png" "$WORK/pasted.png" || fail "the box after the paste is not the overflow box"
grown=$((($(peak_kib) - before) / 1024))
[ "$grown" -le 200 ] || fail "the program's memory grew by $grown MiB at its peak"
keys Return
expect_box_closed lemniskata

keys Tab Tab Tab Return   # "OK" -> "Nové zadání" -> a -> "Konec"
expect_box Confirm
keys y
expect_exit 10 0
