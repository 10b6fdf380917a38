#!/usr/bin/env bash
# A long paste under Wine: what the program's t field costs against the
# system's bare edit control with the same styles and font, side by side in
# one run of the real program (lemniskata_paste_time, see PasteTime.cpp).
#
#   bench/win32/paste.sh [build-win-dir]     (default: build-win)
#
# Knobs (environment): BENCH_PASTE_SIZES ("10000 30000 100000" characters).
# Nothing is asserted; a size of 100,000 takes a minute or more under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-win}")
cmake --build "$build" --target lemniskata_paste_time >/dev/null
program=$build/bench/win32/lemniskata_paste_time.exe

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-winpaste.XXXXXX")
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 9 -noreset -screen 0 "$("$root/cmake/wine-run.sh" "$build/wine" --screen)x24" -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do grep -q '^[0-9]\+$' "$work/display" && break; sleep 0.1; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
"$root/cmake/wine-run.sh" "$build/wine" --boot
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
WINE_RUN_TIMEOUT=${PASTE_SECONDS:-1800} "$root/cmake/wine-run.sh" "$build/wine" "$program" | tr -d '\r'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
