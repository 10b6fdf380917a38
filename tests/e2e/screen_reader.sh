#!/usr/bin/env bash
# Through a real AT-SPI bus a screen reader finds the window as a frame named
# by its caption, each field named by its prompt, the drawing area named and
# described in Czech; it follows the focus through the whole Tab cycle; and
# every message box is an alert with its text and its buttons, transient for
# the main window.
# shellcheck source=atspi_session.sh
source "$(dirname "$0")/atspi_session.sh"

start_display
start_accessibility_bus
start_program
read_as_screen_reader
