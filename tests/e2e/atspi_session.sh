# shellcheck shell=bash
# Sourced by the screen-reader cases instead of session.sh: runs the case on a
# private D-Bus session with an AT-SPI bus of its own, and gives the program
# its accessibility bridge.

if [ -z "${LEMNISKATA_DBUS_SESSION:-}" ]; then
  LEMNISKATA_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi

# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0

# Asked without activating it: the bus's service file would start a launcher
# of its own, outside this case's control.
atspi_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# Starts at-spi2-core's bus launcher on the session bus (after start_display,
# so that it also announces the bus on the X server).
start_accessibility_bus() {
  local launcher
  for launcher in /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-core/at-spi-bus-launcher \
    /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$launcher" ] && break
  done
  [ -x "$launcher" ] || fail "at-spi-bus-launcher not found (package at-spi2-core)"
  "$launcher" --launch-immediately >"$WORK/atspi.log" 2>&1 &
  STARTED+=($!)
  wait_until 10 "the accessibility bus" atspi_bus_up
}

# Reads the program as a screen reader does (screen_reader.py), with Debian's
# own python3, where python3-pyatspi lives.
read_as_screen_reader() {
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" "$WIN" ||
    fail "the screen reader's view is wrong"
}
