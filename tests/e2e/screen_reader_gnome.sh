#!/usr/bin/env bash
# The same screen reader's view on a GNOME desktop, where Qt takes the GTK
# platform theme: its standard button texts ("&OK") must not reach our boxes,
# which keep "OK", "&Yes" and "&No".
export XDG_CURRENT_DESKTOP=GNOME
# shellcheck source=atspi_session.sh
source "$(dirname "$0")/atspi_session.sh"

start_display
start_accessibility_bus
start_program
read_as_screen_reader
