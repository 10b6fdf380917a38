#!/usr/bin/env bash
# The tick rate of the Windows program under Wine, measured as bench/run.sh
# measures the Linux one: the real program on a private Xvfb, t 30 and a 200
# typed and "OK" pressed, then the ticks delivered per second while the curve
# is drawn, as a share of the 1,000 a second asked for.
#
#   bench/win32/run.sh [build-win-dir]     (default: build-win)
#
# Knobs (environment): BENCH_DRAW_SECONDS (3), BENCH_RUNS (3).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-win}")
runs=${BENCH_RUNS:-3}
cmake --build "$build" --target lemniskata_tick_rate >/dev/null
program=$build/bench/win32/lemniskata_tick_rate.exe
wine_run() { WINE_RUN_TIMEOUT=60 "$root/cmake/wine-run.sh" "$build/wine" "$@"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-winbench.XXXXXX")
server=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 9 -noreset -screen 0 "$("$root/cmake/wine-run.sh" "$build/wine" --screen)x24" -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do grep -q '^[0-9]\+$' "$work/display" && break; sleep 0.1; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
wine_run --boot

for run in $(seq "$runs"); do
    wine_run "$program" >"$work/out" 2>&1 &
    app=$!
    for _ in $(seq 300); do xdotool search --onlyvisible --name '^Bernoulliova lemnisk' >/dev/null 2>&1 && break; sleep 0.1; done
    window=$(xdotool search --onlyvisible --name '^Bernoulliova lemnisk' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
    xdotool mousemove $((X + 420)) $((Y + 640))   # keys go to the window under the pointer
    sleep 0.5
    xdotool type --delay 40 30
    xdotool key --delay 40 Tab Tab Tab
    xdotool type --delay 40 200
    xdotool key --delay 40 shift+Tab shift+Tab space
    wait "$app" || true
    app=
    echo "run $run: $(cat "$work/out")"
done
