#!/usr/bin/env bash
# The program's icon, read back from the .exe's resources with wrestool: the
# one 32 x 32 image in 16 colours, the same picture as packaging/lemniskata.ico.
#
# Needs: PROGRAM (lemniskata.exe), ICON (packaging/lemniskata.ico).
set -euo pipefail
: "${PROGRAM:?}" "${ICON:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL (icon): $*" >&2
  exit 1
}

wrestool -x -t 14 "$PROGRAM" -o "$work/program.ico" 2>/dev/null || true
[ -s "$work/program.ico" ] || fail "no icon in $PROGRAM"
icotool -l "$work/program.ico" >"$work/list"
[ "$(wc -l <"$work/list")" = 1 ] || fail "more than one image: $(cat "$work/list")"
grep -q -- '--width=32 --height=32 --bit-depth=4 ' "$work/list" || fail "not one 32 x 32 image in 16 colours: $(cat "$work/list")"
icotool -x -o "$work/program.png" "$work/program.ico"
icotool -x -o "$work/source.png" "$ICON"
differ=$(compare -metric AE "$work/program.png" "$work/source.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "the .exe's icon differs from $ICON in $differ pixels"
echo "icon: one 32 x 32 image in 16 colours, as $ICON"
