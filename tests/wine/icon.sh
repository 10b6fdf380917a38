#!/usr/bin/env bash
# The program's icon, read back from the .exe's resources with wrestool: 16,
# 24, 32, 48 and 256 pixels, each 32 bits per pixel with an alpha channel, and
# each the picture of packaging/lemniskata.svg drawn at its size.
#
# Needs: PROGRAM (lemniskata.exe), SVG (packaging/lemniskata.svg).
set -euo pipefail
: "${PROGRAM:?}" "${SVG:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL (icon): $*" >&2
  exit 1
}

wrestool -x -t 14 "$PROGRAM" -o "$work/program.ico" || fail "no icon group in $PROGRAM"
icotool -l "$work/program.ico" >"$work/list"
sizes=$(sed -n 's/.*--width=\([0-9]*\) .*/\1/p' "$work/list" | sort -n | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 256 " ] || fail "the icon's sizes are $sizes: $(cat "$work/list")"
if grep -v -- '--bit-depth=32 ' "$work/list" >&2; then
  fail "images above are not 32 bits per pixel"
fi
icotool -x -o "$work" "$work/program.ico"
for size in 16 24 32 48 256; do
  image=$(find "$work" -name "program_*_${size}x${size}x32.png" | head -n 1)
  [ -n "$image" ] || fail "no ${size} x ${size} image extracted: $(ls "$work")"
  # The PNG's colour type (byte 26 of the file): 6 is RGBA.
  [ "$(od -An -tu1 -j25 -N1 "$image" | tr -d ' ')" = 6 ] || fail "the ${size} x ${size} image has no alpha channel"
  rsvg-convert -w "$size" -h "$size" "$SVG" -o "$work/svg-$size.png"
  differ=$(compare -metric AE "$image" "$work/svg-$size.png" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "the ${size} x ${size} image differs from lemniskata.svg drawn at that size in $differ pixels"
done
echo "icon: $sizes pixels, 32-bit with alpha, drawn from lemniskata.svg"
