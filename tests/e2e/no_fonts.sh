#!/usr/bin/env bash
# A desktop without any font (a private fontconfig that knows none): Qt draws
# every text as empty boxes and says nothing, so the program says why, in one
# line of its own on stderr, and runs on.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

mkdir "$WORK/fontconfig"
cat >"$WORK/fontconfig/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$WORK/fontconfig/cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE="$WORK/fontconfig/fonts.conf"
[ -z "$(fc-list)" ] || fail "the private fontconfig still offers fonts"

start_display
start_program
said=$(grep '^lemniskata: ' "$WORK/program.log" || true)
[ "$(grep -c '^lemniskata: ' "$WORK/program.log")" -eq 1 ] && grep -q 'font' <<<"$said" ||
  fail "expected one line of the program's own about fonts, got:"$'\n'"$(cat "$WORK/program.log")"
program_running || fail "the program ended"

# With the fonts of the system, it says nothing.
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
unset FONTCONFIG_FILE
start_program
[ ! -s "$WORK/program.log" ] || fail "with fonts, the program said:"$'\n'"$(cat "$WORK/program.log")"
