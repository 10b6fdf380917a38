#!/usr/bin/env bash
# The three boxes as Windows sees them, read inside Wine: caption, icon,
# texts, buttons and owner. A t that is not a number is refused in a box
# captioned with the program's name; a t beyond a double gets the platform's
# error box; "Konec" asks in "Confirm" with "&Yes" and "&No". Whatever the
# language of Windows, the texts are these.
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"

start_display
start_program

type_text abc
keys Tab space
expect_box lemniskata
expect_box_contents lemniskata \
  "text: t musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu." "button: OK" "owner: yes"
keys Return
expect_box_closed lemniskata

# Back from "OK" to the t field, whose text is selected, and over it.
keys shift+Tab
type_text 1e400
keys Tab Tab Tab
type_text 200
keys shift+Tab shift+Tab space
expect_box lemniskata
expect_box_contents lemniskata "icon: error" "text: Floating point overflow." "button: OK" "owner: yes"
keys Escape
expect_box_closed lemniskata

keys Tab Tab Tab Return   # from "OK" to "Konec"
expect_box Confirm
expect_box_contents Confirm "icon: question" "text: Opravdu chcete skončit?" "button: &Yes" "button: &No" "owner: yes"
keys Escape
expect_box_closed Confirm
