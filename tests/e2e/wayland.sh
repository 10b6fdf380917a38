#!/usr/bin/env bash
# The program runs natively on Wayland (Qt's wayland platform, no X server in
# its reach) under a headless sway, typed at with wtype and read back with
# grim: t 30, a 200, "OK" draws the curve by the same rules as under X11, and
# the picture matches, pixel for pixel, an X11 run of the same input that goes
# on beside it.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

# -- The X11 run.
start_display
start_program
draw_by_keyboard
expect_curve 20 200 -70
X11_AREA="${AREA_W}x${AREA_H}+$((ORIGIN_X + AREA_X))+$((ORIGIN_Y + AREA_Y))"

# -- A headless sway. It refuses to run as root, so root runs it as nobody;
# the program, wtype and grim reach its socket by its path.
SWAY_DIR="$WORK/sway"
mkdir -m 700 "$SWAY_DIR"
cat >"$WORK/sway.conf" <<'CONF'
xwayland disable
output * mode 1280x1024 position 0 0 scale 1
for_window [app_id="lemniskata"] floating enable
CONF
as_compositor_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 711 "$WORK"
  chmod 644 "$WORK/sway.conf"
  chown 65534:65534 "$SWAY_DIR"
  as_compositor_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
env -u DISPLAY HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  "${as_compositor_user[@]}" sway -c "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
STARTED+=($!)
sway_ready() { compgen -G "$SWAY_DIR/wayland-*[0-9]" >/dev/null && compgen -G "$SWAY_DIR/sway-ipc.*.sock" >/dev/null; }
wait_until 30 "sway" sway_ready
WAYLAND_DISPLAY=$(compgen -G "$SWAY_DIR/wayland-*[0-9]" | head -n 1)
SWAYSOCK=$(compgen -G "$SWAY_DIR/sway-ipc.*.sock" | head -n 1)
export WAYLAND_DISPLAY SWAYSOCK

# The seat has no keyboard until a virtual one comes. One that comes only
# with the typing gives the program its keyboard while the keys are already
# on their way, and a loaded program loses the first few. So a virtual
# keyboard is there, idle, from before the program starts.
wtype -s 86400000 -k Escape >"$WORK/idle-keyboard.log" 2>&1 &
STARTED+=($!)
seat_has_keyboard() { swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'; }
wait_until 30 "a keyboard on the seat" seat_has_keyboard

# window_state: from sway's tree, the program's window: its client origin
# WL_X WL_Y, size WL_W WL_H, WL_FOCUSED and title WL_NAME. False while the
# program has no window there.
window_state() {
  local state
  state=$(swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "lemniskata":
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], int(node["focused"]), node["name"])
        return True
    return any(walk(c) for c in node.get("nodes", []) + node.get("floating_nodes", []))
walk(json.load(sys.stdin))') || return 1
  [ -n "$state" ] || return 1
  read -r WL_X WL_Y WL_W WL_H WL_FOCUSED WL_NAME <<<"$state"
}
window_focused() { window_state && [ "$WL_FOCUSED" -eq 1 ]; }

env -u DISPLAY QT_QPA_PLATFORM=wayland "$PROGRAM" >"$WORK/wayland-program.log" 2>&1 &
STARTED+=($!)
wait_until 30 "the window on Wayland" window_focused
[ "$WL_NAME" = "Bernoulliova lemniskáta" ] || fail "the window's title on Wayland is '$WL_NAME'"
[ "$WL_W" -eq 987 ] && [ "$WL_H" -eq 643 ] || fail "the window is ${WL_W} x ${WL_H} on Wayland, expected 987 x 643"

# From here the session's checks read the Wayland screen, at the window's
# place as sway has it now: a new window may be placed more than once.
capture() {
  window_state || fail "the window is gone from sway's tree"
  ORIGIN_X=$WL_X ORIGIN_Y=$WL_Y
  grim "$SHOT"
}
wait_until 30 "the caret alone in the t field" caret_alone "$EDIT1_X" "$EDIT1_Y"
# One wtype call, keys 40 ms apart as xdotool types them. A new virtual
# keyboard may lose its first key on the way in: that key is an Escape, which
# does nothing in an edit field.
wtype -d 40 -k Escape 30 -k Tab -k Tab -k Tab 200 -M shift -k Tab -k Tab -m shift -k space
expect_curve 20 200 -70

# Near the centre the last pixels of the curve come in slowly, so the two
# runs are compared until they agree: a real difference never goes away.
pictures_match() {
  capture
  import -window root "$WORK/x11.png"
  convert "$SHOT" -crop "${AREA_W}x${AREA_H}+$((ORIGIN_X + AREA_X))+$((ORIGIN_Y + AREA_Y))" +repage "$WORK/wayland-area.png"
  convert "$WORK/x11.png" -crop "$X11_AREA" +repage "$WORK/x11-area.png"
  DIFFERING=$(compare -metric AE "$WORK/x11-area.png" "$WORK/wayland-area.png" null: 2>&1) || true
  [ "$DIFFERING" = 0 ]
}
DIFFERING=unknown
deadline=$(($(date +%s%N) + 60 * 1000000000))
until pictures_match; do
  [ "$(date +%s%N)" -lt "$deadline" ] || fail "after 60 s the drawing area on Wayland still differs from X11 in $DIFFERING pixels"
  sleep 0.2
done
