#!/usr/bin/env bash
# Whole-program measurements of lemniskata against a plain Qt baseline.
#
#   bench/run.sh [build-dir]        (default: build)
#
# Builds the bench programs in build-dir if needed, starts a private Xvfb on
# a free display and, for the program (lemniskata_bench: the real program
# with counted ticks) and the baseline (lemniskata_baseline: a plain Qt window
# with a plain 1 ms QTimer drawing the same segments), measures
#   - ticks delivered per second while the curve is drawn, / 1000 requested;
#   - CPU time of the whole process per drawing tick (tracer and repaint);
#   - CPU use while idle with the gate closed, % of one core;
#   - start-up time from exec to the first painted window (median of runs);
#   - peak resident memory.
# and, as floors for the wake-ups, a bare loop on a 1 ms timerfd and an empty
# Qt window reading the same timerfd in Qt's event loop.
# Everything it starts is ended by process id when it exits.
#
# The idle figure is the median of BENCH_IDLE_WINDOWS back-to-back windows,
# since a single window on a virtual machine moves with the host's load.
#
# Knobs (environment): BENCH_STARTUP_RUNS (7), BENCH_IDLE_SECONDS (3),
# BENCH_IDLE_WINDOWS (5), BENCH_DRAW_SECONDS (3), BENCH_KEEP=1 keeps the raw
# logs and prints where.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
startupRuns=${BENCH_STARTUP_RUNS:-7}
idleSeconds=${BENCH_IDLE_SECONDS:-3}
idleWindows=${BENCH_IDLE_WINDOWS:-5}
drawSeconds=${BENCH_DRAW_SECONDS:-3}

for tool in Xvfb xdotool cmake ninja awk; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 2; }
done

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLEMNISKATA_BENCH=ON >/dev/null
fi
ninja -C "$build" lemniskata_bench lemniskata_baseline bench_launch bench_wakeup_floor bench_qt_wakeup_floor >/dev/null
bin=$build/bench

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-bench.XXXXXX")
started=()  # pids of everything we started, in order

cleanup() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "${BENCH_KEEP:-0}" = 1 ]; then
        echo "raw logs kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

forget() {  # pid: it has ended
    local kept=() pid
    for pid in "${started[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    started=("${kept[@]+"${kept[@]}"}")
}

# -displayfd makes Xvfb pick a free display and tell us its number.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

pid=
log=

launch() {  # name executable run
    log=$work/$1.$3.log
    LEMNISKATA_BENCH_OUT=$log "$bin/bench_launch" "$2" >"$work/$1.$3.out" 2>&1 &
    pid=$!
    started+=("$pid")
}

wait_for() {  # pattern [seconds]: a line of the log starting with it
    local tries=$((${2:-20} * 50))
    while ! grep -q "^$1" "$log" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "run.sh: $pid ended early" >&2; exit 1; }
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "run.sh: no '$1' from $pid" >&2; exit 1; }
        sleep 0.02
    done
}

mark() {  # n: asks for counter line n and waits for it
    kill -USR1 "$pid"
    wait_for "mark $1 " 5
}

finish() {
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    forget "$pid"
}

# Types the two numbers and presses OK, from the t field.
enter_program() {
    xdotool type --delay 40 30
    xdotool key --delay 40 Tab Tab Tab
    xdotool type --delay 40 200
    xdotool key --delay 40 shift+Tab shift+Tab space
}
enter_baseline() {
    xdotool type --delay 40 30
    xdotool key --delay 40 Tab
    xdotool type --delay 40 200
    xdotool key --delay 40 Tab space
}

measure() {  # name executable
    launch "$1" "$2" main
    wait_for "paint "
    sleep 1
    mark 1
    local w
    for ((w = 1; w <= idleWindows; w++)); do
        sleep "$idleSeconds"
        mark $((w + 1))
    done
    local wid
    wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    "enter_$1"
    sleep 0.5
    mark $((idleWindows + 2))
    sleep "$drawSeconds"
    mark $((idleWindows + 3))
    grep -E '^VmHWM' "/proc/$pid/status" | awk '{print "hwm", $2}' >>"$log"
    finish
}

echo "display $DISPLAY; idle ${idleWindows} x ${idleSeconds} s, drawing ${drawSeconds} s, start-up runs $startupRuns" >&2
"$bin/bench_wakeup_floor" "$idleSeconds" >"$work/floor"
timeout 60 "$bin/bench_qt_wakeup_floor" "$idleSeconds" >"$work/qtfloor" 2>/dev/null || true  # a floor only: its loss costs no figure
measure program "$bin/lemniskata_bench"
measure baseline "$bin/lemniskata_baseline"
"$bin/bench_wakeup_floor" "$idleSeconds" >>"$work/floor"
timeout 60 "$bin/bench_qt_wakeup_floor" "$idleSeconds" >>"$work/qtfloor" 2>/dev/null || true
for run in $(seq "$startupRuns"); do
    for name in program baseline; do
        [ "$name" = program ] && exe=$bin/lemniskata_bench || exe=$bin/lemniskata_baseline
        launch "$name" "$exe" "start$run"
        wait_for "paint "
        finish
    done
done

# Figures of one program, as "key value" lines.
figures() {  # name
    awk -v runs="$startupRuns" -v W="$idleWindows" '
        FNR == 1 { file++ }
        file == 1 && $1 == "mark" { now[$2] = $3; ticks[$2] = $4; drawn[$2] = $5; cpu[$2] = $6; rss[$2] = $7
                                    for (i = 0; i < 51; i++) hist[$2, i] = $(8 + i) }
        file == 1 && $1 == "hwm" { hwm = $2 }
        $1 == "start" { t0 = $2 }
        $1 == "paint" && t0 > 0 { startup[++n] = ($3 - t0) / 1e6 }
        END {
            d0 = W + 2; d1 = W + 3
            dt = (now[d1] - now[d0]) / 1e9; dn = ticks[d1] - ticks[d0]
            printf "rate %.4f\n", dn / dt / 1000
            printf "tickcpu %.2f\n", (cpu[d1] - cpu[d0]) / dn / 1000
            printf "alldrawn %d\n", (drawn[d1] - drawn[d0]) == dn
            # idle: median over the windows; the tick rate over all of them
            for (w = 1; w <= W; w++) win[w] = (cpu[w + 1] - cpu[w]) / (now[w + 1] - now[w]) * 100
            for (i = 1; i <= W; i++) for (j = i + 1; j <= W; j++) if (win[j] < win[i]) { x = win[i]; win[i] = win[j]; win[j] = x }
            printf "idlecpu %.3f\n", W % 2 ? win[(W + 1) / 2] : (win[W / 2] + win[W / 2 + 1]) / 2
            printf "idlemin %.3f\nidlemax %.3f\n", win[1], win[W]
            idle = (now[W + 1] - now[1]) / 1e9
            printf "idlerate %.4f\n", (ticks[W + 1] - ticks[1]) / idle / 1000
            printf "rss %.1f\n", rss[d1] / 1024
            printf "hwm %.1f\n", hwm / 1024
            # the first start-up is the measured run itself; all are used
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (startup[j] < startup[i]) { x = startup[i]; startup[i] = startup[j]; startup[j] = x }
            printf "startup %.1f\n", n % 2 ? startup[(n + 1) / 2] : (startup[n / 2] + startup[n / 2 + 1]) / 2
            printf "startupmin %.1f\nstartupmax %.1f\nstartupn %d\n", startup[1], startup[n], n
            total = 0; for (i = 0; i < 51; i++) { h[i] = hist[d1, i] - hist[d0, i]; total += h[i] }
            split("0.01 0.5 0.99", qs, " ")
            for (q = 1; q <= 3; q++) {
                want = qs[q] * total; acc = 0
                for (i = 0; i < 51 && acc + h[i] < want; i++) acc += h[i]
                printf "gap%s %s\n", q, i == 50 ? ">=5.0" : sprintf("%.1f-%.1f", i / 10, (i + 1) / 10)
            }
        }' "$work/$1.main.log" "$work"/"$1".start*.log
}

figures program >"$work/program.fig"
figures baseline >"$work/baseline.fig"
get() { awk -v k="$2" '$1 == k { print $2 }' "$work/$1.fig"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v cond="$2" -v lim="$3" 'BEGIN {
    ok = (cond == "le") ? v <= lim : (cond == "ge") ? v >= lim : (v >= lim && v <= 1.0)
    print ok ? "met" : "MISSED" }'; }

for name in program baseline; do
    [ "$(get $name alldrawn)" = 1 ] || echo "warning: $name: not every tick of the drawing phase drew" >&2
done

pr=$(get program rate); br=$(get baseline rate)
pc=$(get program tickcpu); bc=$(get baseline tickcpu)
pi=$(get program idlecpu); bi=$(get baseline idlecpu)
ps=$(get program startup); bs=$(get baseline startup)
pm=$(get program rss); bm=$(get baseline rss)

echo
echo "lemniskata vs plain Qt baseline ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo
printf '| %-52s | %10s | %10s | %6s | %-18s | %-6s |\n' "Figure" "program" "baseline" "ratio" "target" "result"
echo "|------------------------------------------------------|------------|------------|--------|--------------------|--------|"
row() { printf '| %-52s | %10s | %10s | %6s | %-18s | %-6s |\n' "$@"; }
row "Tick rate while drawing, / 1000 per s" "$pr" "$br" "$(ratio "$pr" "$br")" "0.98 to 1.0" "$(verdict "$pr" range 0.98)"
row "CPU per drawing tick, us" "$pc" "$bc" "$(ratio "$pc" "$bc")" "<= 30" "$(verdict "$pc" le 30)"
row "Idle CPU, gate closed, % of one core (median of $idleWindows)" "$pi" "$bi" "$(ratio "$pi" "$bi")" "<= 2" "$(verdict "$pi" le 2)"
row "Start-up to first paint, ms (median of $(get program startupn))" "$ps" "$bs" "$(ratio "$ps" "$bs")" "<= 1.2 x baseline" "$(verdict "$(ratio "$ps" "$bs")" le 1.2)"
row "Peak resident memory, MiB" "$pm" "$bm" "$(ratio "$pm" "$bm")" "<= 1.2 x baseline" "$(verdict "$(ratio "$pm" "$bm")" le 1.2)"
echo
echo "Details:"
floor=$(awk '{ u += $4; n++ } END { printf "%.1f", u / n }' "$work/floor")
awk '{ w += $2; c += $3; u += $4; n++ } END {
    printf "  bare 1 ms timerfd loop (no event loop, no drawing; mean of %d): %.0f wake-ups/s, %.2f %% of one core, %.1f us per wake-up\n", n, w / n, c / n, u / n }' "$work/floor"
awk '{ w += $2; c += $3; u += $4; n++ } END { if (n) {
    printf "  empty Qt window on a 1 ms timerfd (Qt event loop, no drawing; mean of %d): %.0f wake-ups/s, %.2f %% of one core, %.1f us per wake-up\n", n, w / n, c / n, u / n } }' "$work/qtfloor"
qtfloor=$(awk '{ u += $4; n++ } END { if (n) printf "%.1f", u / n }' "$work/qtfloor")
for name in program baseline; do
    awk -v n="$name" -v f="$floor" -v q="$qtfloor" -v c="$(get "$name" tickcpu)" -v i="$(get "$name" idlecpu)" -v r="$(get "$name" idlerate)" 'BEGIN {
        above = q == "" ? "" : sprintf(", %.1f us above the empty Qt window", c - q)
        printf "  %-10s per drawing tick %.1f us above the bare wake-up%s; per idle tick %.1f us (%.1f above the bare wake-up)\n", n, c - f, above, i * 10 / r, i * 10 / r - f }'
done
printf '  %-10s idle windows min..max %s..%s %%\n' program "$(get program idlemin)" "$(get program idlemax)"
printf '  %-10s idle windows min..max %s..%s %%\n' baseline "$(get baseline idlemin)" "$(get baseline idlemax)"
printf '  %-10s start-up min..max %s..%s ms; tick gaps while drawing p1 %s, p50 %s, p99 %s ms; idle ticks %s / 1000 per s; VmHWM %s MiB\n' \
    program "$(get program startupmin)" "$(get program startupmax)" "$(get program gap1)" "$(get program gap2)" "$(get program gap3)" "$(get program idlerate)" "$(get program hwm)"
printf '  %-10s start-up min..max %s..%s ms; tick gaps while drawing p1 %s, p50 %s, p99 %s ms; idle ticks %s / 1000 per s; VmHWM %s MiB\n' \
    baseline "$(get baseline startupmin)" "$(get baseline startupmax)" "$(get baseline gap1)" "$(get baseline gap2)" "$(get baseline gap3)" "$(get baseline idlerate)" "$(get baseline hwm)"
