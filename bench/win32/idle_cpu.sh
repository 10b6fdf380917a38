#!/usr/bin/env bash
# The CPU the drawing costs once the curve is complete (the tracer goes on
# ticking every millisecond, retracing it), the Windows program under Wine and
# the Linux program side by side in one run, each on a private Xvfb, and the
# Windows program's tick rate over the same time.
#
#   bench/win32/idle_cpu.sh [build-win-dir] [linux-build-dir]   (build-win, build)
#
# Both get t 30, a 200 and "OK" from the keyboard. After BENCH_SETTLE_SECONDS
# (2), BENCH_WINDOWS (5) windows of BENCH_WINDOW_SECONDS (4) each are
# measured; for each, the CPU time (all threads, from /proc/PID/task/*/schedstat)
# as a share of one core, of:
#   win      the Windows program's process
#   server   the prefix's wineserver (every Wine process of the prefix talks to
#            it; the program's requests are most of it while it draws)
#   xwin     the Windows program's X server
#   linux    the Linux program
#   xlinux   the Linux program's X server
# and the ratio (win + server) / linux. Then the medians, and the Windows
# program's ticks per second over the whole measured time (lemniskata_tick_rate,
# the real program with its ticks counted). Last, with the Windows program
# ended, the same windows of a plain window on a 1 ms waitable timer that
# draws nothing (lemniskata_plain_timer), the floor for a Windows program
# that wakes every millisecond: its process and the wineserver. Nothing is
# asserted.
# shellcheck disable=SC2154,SC2034  # NAME_display, NAME_xpid and the pids are set by printf -v and read as ${!name}
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-win}")
linux=$(realpath -m "${2:-$root/build}")
settle=${BENCH_SETTLE_SECONDS:-2}
windows=${BENCH_WINDOWS:-5}
seconds=${BENCH_WINDOW_SECONDS:-4}
cmake --build "$build" --target lemniskata_tick_rate lemniskata_plain_timer >/dev/null
cmake --build "$linux" --target lemniskata >/dev/null
program=$build/bench/win32/lemniskata_tick_rate.exe
prefix=$build/wine
wine_run() { WINE_RUN_TIMEOUT=$((settle + windows * seconds + 120)) "$root/cmake/wine-run.sh" "$prefix" "$@"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-winidle.XXXXXX")
started=()
cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# display NAME: a private Xvfb as large as Wine's desktop, where windows are
# centred; sets NAME_display and NAME_xpid.
display() {
    Xvfb -displayfd 9 -noreset -screen 0 "$("$root/cmake/wine-run.sh" "$prefix" --screen)x24" -nolisten tcp 9>"$work/$1.display" >/dev/null 2>&1 &
    started+=($!)
    printf -v "$1_xpid" %s $!
    for _ in $(seq 100); do grep -q '^[0-9]\+$' "$work/$1.display" 2>/dev/null && break; sleep 0.1; done
    printf -v "$1_display" %s ":$(head -n 1 "$work/$1.display")"
}
display win
display linux

# draw DISPLAY: t 30, a 200, "OK" into the window on DISPLAY, with the
# pointer on its background (keys go to the window under it without a
# window manager).
draw() {
    local window X Y
    for _ in $(seq 600); do
        window=$(DISPLAY=$1 xdotool search --onlyvisible --name '^Bernoulliova lemnisk' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "idle_cpu.sh: no window on $1" >&2; exit 1; }
    eval "$(DISPLAY=$1 xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
    DISPLAY=$1 xdotool mousemove $((X + 420)) $((Y + 640))
    sleep 1
    DISPLAY=$1 xdotool type --delay 40 30
    DISPLAY=$1 xdotool key --delay 40 Tab Tab Tab
    DISPLAY=$1 xdotool type --delay 40 200
    DISPLAY=$1 xdotool key --delay 40 shift+Tab shift+Tab space
}

# cpu_ns PID: the CPU time of all its threads so far, in ns.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

DISPLAY=$win_display wine_run --boot
server=
for pid in $(pgrep -x 'wineserver64|wineserver'); do
    if tr '\0' '\n' </proc/"$pid"/environ 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
        server=$pid
    fi
done
[ -n "$server" ] || { echo "idle_cpu.sh: no wineserver for $prefix" >&2; exit 1; }

total=$((settle + windows * seconds + 15))
DISPLAY=$win_display BENCH_DRAW_SECONDS=$total wine_run "$program" >"$work/win.out" 2>&1 &
started+=($!)
DISPLAY=$linux_display QT_QPA_PLATFORM=xcb "$linux/lemniskata" >/dev/null 2>&1 &
started+=($!)
linux_pid=$!
draw "$win_display"
draw "$linux_display"
win_pid=
for pid in $(pgrep -f "$program"); do
    # Wine's process itself, not the deadline's wrapper around it.
    [ "$(cat /proc/"$pid"/comm)" = lemniskata_tick ] &&
        tr '\0' '\n' </proc/"$pid"/environ 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && win_pid=$pid
done
[ -n "$win_pid" ] || { echo "idle_cpu.sh: the Windows program's process was not found" >&2; exit 1; }
sleep "$settle"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %7s %7s %7s %7s %7s %7s\n' window win server xwin linux xlinux ratio
for w in $(seq "$windows"); do
    declare -A before after
    for name in win_pid server win_xpid linux_pid linux_xpid; do before[$name]=$(cpu_ns "${!name}"); done
    t0=$(date +%s%N)
    sleep "$seconds"
    for name in win_pid server win_xpid linux_pid linux_xpid; do after[$name]=$(cpu_ns "${!name}"); done
    t1=$(date +%s%N)
    share() { awk -v a="${after[$1]}" -v b="${before[$1]}" -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * (a - b) / t }'; }
    printf '%-8s %7s %7s %7s %7s %7s' "$w" "$(share win_pid)" "$(share server)" "$(share win_xpid)" \
        "$(share linux_pid)" "$(share linux_xpid)"
    awk -v w="$(share win_pid)" -v s="$(share server)" -v l="$(share linux_pid)" \
        'BEGIN { printf " %7.2f\n", (w + s) / l }'
done | tee "$work/table"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
awk 'function median(col,   n, i, v, j, t) {
         n = 0; for (i = 1; i <= NR0; i++) v[++n] = row[i, col]
         for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
         return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
     { NR0++; for (c = 2; c <= 7; c++) row[NR0, c] = $c }
     END { printf "%-8s %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f\n", "median", median(2), median(3), median(4), median(5), median(6), median(7) }' \
    "$work/table"
for _ in $(seq 300); do [ -s "$work/win.out" ] && break; sleep 0.1; done
echo "Windows program: $(cat "$work/win.out")"

# The floor: the plain 1 ms waitable-timer window, alone in the prefix.
kill "$win_pid" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$win_pid" 2>/dev/null || break; sleep 0.1; done
plain=$build/bench/win32/lemniskata_plain_timer.exe
DISPLAY=$win_display wine_run "$plain" $((windows * seconds + 4)) >"$work/plain.out" 2>&1 &
started+=($!)
plain_pid=
for _ in $(seq 100); do
    for pid in $(pgrep -f "$plain"); do
        [ "$(cat /proc/"$pid"/comm)" = lemniskata_plai ] && plain_pid=$pid
    done
    [ -n "$plain_pid" ] && break
    sleep 0.1
done
[ -n "$plain_pid" ] || { echo "idle_cpu.sh: the plain timer's process was not found" >&2; exit 1; }
sleep 1
printf '%-8s %7s %7s\n' window plain server
for w in $(seq "$windows"); do
    p0=$(cpu_ns "$plain_pid") s0=$(cpu_ns "$server") t0=$(date +%s%N)
    sleep "$seconds"
    p1=$(cpu_ns "$plain_pid") s1=$(cpu_ns "$server") t1=$(date +%s%N)
    awk -v w="$w" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) \
        'BEGIN { printf "%-8s %7.2f %7.2f\n", w, 100 * p / t, 100 * s / t }'
done | tee "$work/plain"
sort -n -k2 "$work/plain" | awk '{ p[NR] = $2 } END { printf "plain median %.2f ", p[int((NR + 1) / 2)] }'
sort -n -k3 "$work/plain" | awk '{ s[NR] = $3 } END { printf "server median %.2f\n", s[int((NR + 1) / 2)] }'
for _ in $(seq 300); do [ -s "$work/plain.out" ] && break; sleep 0.1; done
echo "plain timer: $(cat "$work/plain.out")"
