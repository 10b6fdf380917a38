#!/usr/bin/env bash
# Whole-program measurements of lemniskata against a plain Qt baseline.
#
#   bench/run.sh [build-dir]        (default: build)
#
# Builds the bench programs in build-dir if needed, starts a private Xvfb on
# a free display and, for the program (lemniskata_bench: the real program
# with counted ticks) and the baseline (lemniskata_baseline: the same window
# in plain Qt, with a plain 1 ms QTimer drawing the same segments), measures
#   - ticks delivered per second while the curve is drawn, / 1000 requested;
#   - CPU time of the whole process per drawing tick (tracer and repaint);
#   - CPU use while idle with the gate closed, % of one core;
#   - CPU use once the curve is complete (BENCH_REST_AFTER seconds after the
#     drawing window, over BENCH_IDLE_SECONDS), when nothing on the screen
#     changes any more, % of one core;
#   - start-up time from exec to the first painted window (median of runs);
#   - peak resident memory;
#   - the time from the key press on "OK" to the first changed pixel of the
#     drawing area on the screen, and to the curve's first segment there
#     (bench_input_latency: XTest press, XDamage and XGetImage read-back);
#     for the program also from "Nové zadání" to the hidden area.
# and, as floors for the wake-ups, a bare loop on a 1 ms timerfd and an empty
# Qt window reading the same timerfd in Qt's event loop.
# Everything it starts is ended by process id when it exits.
#
# The idle figure is the median of BENCH_IDLE_WINDOWS back-to-back windows,
# since a single window on a virtual machine moves with the host's load.
#
# Knobs (environment): BENCH_STARTUP_RUNS (7), BENCH_IDLE_SECONDS (3),
# BENCH_IDLE_WINDOWS (5), BENCH_DRAW_SECONDS (3), BENCH_LATENCY_RUNS (4, each
# a launch of its own besides the measured run), BENCH_KEEP=1 keeps the raw
# logs and prints where.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
startupRuns=${BENCH_STARTUP_RUNS:-7}
idleSeconds=${BENCH_IDLE_SECONDS:-3}
idleWindows=${BENCH_IDLE_WINDOWS:-5}
drawSeconds=${BENCH_DRAW_SECONDS:-3}
restAfter=${BENCH_REST_AFTER:-10}
latencyRuns=${BENCH_LATENCY_RUNS:-4}

for tool in Xvfb xdotool cmake ninja awk; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 2; }
done

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLEMNISKATA_BENCH=ON >/dev/null
fi
if ! ninja -C "$build" -t query bench_input_latency >/dev/null 2>&1; then
    echo "run.sh: bench_input_latency is not configured in $build: install libx11-dev, libxtst-dev and libxdamage-dev, then run cmake again" >&2
    exit 2
fi
ninja -C "$build" lemniskata_bench lemniskata_baseline bench_launch bench_wakeup_floor bench_qt_wakeup_floor bench_input_latency >/dev/null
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

# Types the two numbers and moves the focus to OK, from the t field. Both
# windows have the same tab order: t, OK, "Nové zadání", a, "Konec".
enter_numbers() {
    xdotool type --delay 40 30
    xdotool key --delay 40 Tab Tab Tab
    xdotool type --delay 40 200
    xdotool key --delay 40 shift+Tab shift+Tab
}

# Presses OK (Space on the focused button) and times the drawing area of both
# windows, 545 x 577 at 432, 40 of the client area, on the screen.
press_ok() {  # name run
    local wid
    wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    enter_numbers
    sleep 0.3
    "$bin/bench_input_latency" "$wid" 432 40 545 577 --curve 200 >"$work/$1.ok.$2"
}

# The program only: from OK, Tab reaches "Nové zadání"; press it and time
# until the area's corner no longer shows the bitmap.
press_new_input() {  # run
    local wid
    wid=$(xdotool search --onlyvisible --pid "$pid" | head -n1)
    xdotool key --delay 40 Tab
    sleep 0.3
    "$bin/bench_input_latency" "$wid" 432 40 545 577 --corner >"$work/program.hide.$1"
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
    press_ok "$1" 0
    sleep 0.5
    mark $((idleWindows + 2))
    sleep "$drawSeconds"
    mark $((idleWindows + 3))
    grep -E '^VmHWM' "/proc/$pid/status" | awk '{print "hwm", $2}' >>"$log"
    sleep "$restAfter"
    mark $((idleWindows + 4))
    sleep "$idleSeconds"
    mark $((idleWindows + 5))
    if [ "$1" = program ]; then
        press_new_input 0
        mark $((idleWindows + 6))
    fi
    cp "$log" "$work/$1.ticks.0"
    finish
}

# A launch of its own for one more sample of the input figures.
measure_input() {  # name executable run
    launch "$1" "$2" "input$3"
    wait_for "paint "
    sleep 0.5
    press_ok "$1" "$3"
    sleep 0.3
    mark 1
    if [ "$1" = program ]; then
        press_new_input "$3"
        mark 2
    fi
    cp "$log" "$work/$1.ticks.$3"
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
for run in $(seq "$latencyRuns"); do
    for name in program baseline; do
        [ "$name" = program ] && exe=$bin/lemniskata_bench || exe=$bin/lemniskata_baseline
        measure_input "$name" "$exe" "$run"
    done
done

# Input figures of one program over its runs, as "key median min max" lines:
#   okfirst  OK pressed -> first changed pixel of the area on the screen
#   tick0    OK pressed -> the first drawing tick has run
#   screen   the tick of the curve's first visible segment has run -> black
#            on the screen
#   okcurve  tick0 + screen: OK -> the curve's tick 0 on the screen, without
#            the ticks that draw nothing visible before it
#   hide     "Nové zadání" pressed -> the area's corner shows the background
#   keyin    OK pressed -> its key release reached the program (X server and
#            scheduling: the same path for both programs)
#   keyfirst, keytick, keyhide: from that key release on, as above
input_figures() {  # name
    local run
    for run in $(seq 0 "$latencyRuns"); do
        [ -f "$work/$1.ok.$run" ] || continue
        # The baseline's square-capped QPainter pen leaves a dot even for a
        # segment of no length, so its curve shows from its first tick.
        awk -v dot="$([ "$1" = baseline ] && echo 1 || echo 0)" '
            FNR == 1 { file++ }
            file == 1 { v[$1] = $2 }
            file == 2 && $1 == "drawtimes" { n = NF - 2; for (i = 0; i < n; i++) d[i] = $(i + 3) }
            file == 2 && $1 == "key" { keys[++nk] = $3 }
            file == 3 { h[$1] = $2 }
            function arrival(after,   i, best) {  # the first key release the program saw after a press
                best = 0
                for (i = 1; i <= nk; i++) if (keys[i] >= after && (best == 0 || keys[i] < best)) best = keys[i]
                return best
            }
            END {
                if (v["first"] > 0) printf "okfirst %.2f\n", (v["first"] - v["press"]) / 1e6
                k = dot ? 0 : v["curvetick"]
                if (n > 0) printf "tick0 %.2f\n", (d[0] - v["press"]) / 1e6
                key = arrival(v["press"])
                if (key > 0) {
                    printf "keyin %.2f\n", (key - v["press"]) / 1e6
                    if (v["first"] > 0) printf "keyfirst %.2f\n", (v["first"] - key) / 1e6
                    if (n > 0) printf "keytick %.2f\n", (d[0] - key) / 1e6
                }
                if (h["corner"] > 0 && (key = arrival(h["press"])) > 0) printf "keyhide %.2f\n", (h["corner"] - key) / 1e6
                if (n > k && v["black"] > 0) {
                    printf "screen %.2f\n", (v["black"] - d[k]) / 1e6
                    printf "okcurve %.2f\n", (d[0] - v["press"] + v["black"] - d[k]) / 1e6
                }
                if (h["corner"] > 0) printf "hide %.2f\n", (h["corner"] - h["press"]) / 1e6
            }' "$work/$1.ok.$run" "$work/$1.ticks.$run" "$( [ -f "$work/$1.hide.$run" ] && echo "$work/$1.hide.$run" || echo /dev/null)"
    done | awk '
        { x[$1, ++n[$1]] = $2 }
        END {
            for (key in n) {
                m = n[key]
                for (i = 1; i <= m; i++) a[i] = x[key, i]
                for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                med = m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
                printf "%s %.1f %.1f %.1f %d\n", key, med, a[1], a[m], m
            }
        }'
}
input_figures program >"$work/program.input"
input_figures baseline >"$work/baseline.input"
inp() { awk -v k="$2" -v f="${3:-2}" '$1 == k { print $f }' "$work/$1.input"; }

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
            r0 = W + 4; r1 = W + 5
            printf "restcpu %.3f\n", (cpu[r1] - cpu[r0]) / (now[r1] - now[r0]) * 100
            printf "restrate %.4f\n", (ticks[r1] - ticks[r0]) / ((now[r1] - now[r0]) / 1e9) / 1000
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
pl=$(inp program okfirst); bl=$(inp baseline okfirst)
pk=$(inp program okcurve); bk=$(inp baseline okcurve)
ph=$(inp program hide)

echo
echo "lemniskata vs plain Qt baseline ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo
printf '| %-52s | %10s | %10s | %6s | %-18s | %-6s |\n' "Figure" "program" "baseline" "ratio" "target" "result"
echo "|------------------------------------------------------|------------|------------|--------|--------------------|--------|"
row() { printf '| %-52s | %10s | %10s | %6s | %-18s | %-6s |\n' "$@"; }
row "Tick rate while drawing, / 1000 per s" "$pr" "$br" "$(ratio "$pr" "$br")" "0.98 to 1.0" "$(verdict "$pr" range 0.98)"
# The drawing tick against the empty Qt window on the same timer, the least
# any Qt program pays for the wake-up on this machine.
emptyQt=$(awk '{ u += $4; n++ } END { if (n) printf "%.1f", u / n }' "$work/qtfloor")
if [ -n "$emptyQt" ]; then
    row "CPU per drawing tick, us (empty Qt window $emptyQt)" "$pc" "$bc" "$(ratio "$pc" "$bc")" "<= empty Qt + 10" "$(verdict "$pc" le "$(awk -v q="$emptyQt" 'BEGIN { print q + 10 }')")"
else
    row "CPU per drawing tick, us (no empty-Qt floor)" "$pc" "$bc" "$(ratio "$pc" "$bc")" "<= empty Qt + 10" "-"
fi
idleVerdict=$(awk -v p="$pi" -v b="$bi" 'BEGIN { print (p <= 2 && p < b) ? "met" : "MISSED" }')
row "Idle CPU, gate closed, % of one core (median of $idleWindows)" "$pi" "$bi" "$(ratio "$pi" "$bi")" "<= 2, < baseline" "$idleVerdict"
pr2=$(get program restcpu); br2=$(get baseline restcpu)
row "CPU once the curve is complete, % of one core" "$pr2" "$br2" "$(ratio "$pr2" "$br2")" "<= idle + 0.5" "$(verdict "$pr2" le "$(awk -v i="$pi" 'BEGIN { print i + 0.5 }')")"
row "Start-up to first paint, ms (median of $(get program startupn))" "$ps" "$bs" "$(ratio "$ps" "$bs")" "<= 1.1 x baseline" "$(verdict "$(ratio "$ps" "$bs")" le 1.1)"
row "Peak resident memory, MiB" "$pm" "$bm" "$(ratio "$pm" "$bm")" "<= 1.1 x baseline" "$(verdict "$(ratio "$pm" "$bm")" le 1.1)"
latencyTarget() { awk -v b="$1" 'BEGIN { l = b + 5; if (l > 16.7) l = 16.7; printf "%.1f", l }'; }
row "OK to the first change on the screen, ms (median of $(inp program okfirst 5))" "$pl" "$bl" "$(ratio "$pl" "$bl")" "<= base + 5, < 16.7" "$(verdict "$pl" le "$(latencyTarget "$bl")")"
row "OK to the curve's tick 0 on the screen, ms (median)" "$pk" "$bk" "$(ratio "$pk" "$bk")" "<= base + 5, < 16.7" "$(verdict "$pk" le "$(latencyTarget "$bk")")"
row "Nové zadání to the area hidden, ms (median)" "$ph" "-" "-" "< 16.7" "$(verdict "$ph" le 16.7)"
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
printf '  %-10s once the curve is complete: %s ticks / 1000 per s\n' program "$(get program restrate)"
printf '  %-10s once the curve is complete: %s ticks / 1000 per s\n' baseline "$(get baseline restrate)"
printf '  %-10s idle windows min..max %s..%s %%\n' baseline "$(get baseline idlemin)" "$(get baseline idlemax)"
printf '  %-10s start-up min..max %s..%s ms; tick gaps while drawing p1 %s, p50 %s, p99 %s ms; idle ticks %s / 1000 per s; VmHWM %s MiB\n' \
    program "$(get program startupmin)" "$(get program startupmax)" "$(get program gap1)" "$(get program gap2)" "$(get program gap3)" "$(get program idlerate)" "$(get program hwm)"
printf '  %-10s start-up min..max %s..%s ms; tick gaps while drawing p1 %s, p50 %s, p99 %s ms; idle ticks %s / 1000 per s; VmHWM %s MiB\n' \
    baseline "$(get baseline startupmin)" "$(get baseline startupmax)" "$(get baseline gap1)" "$(get baseline gap2)" "$(get baseline gap3)" "$(get baseline idlerate)" "$(get baseline hwm)"
for name in program baseline; do
    printf '  %-10s OK to the first change min..max %s..%s ms; OK to the first drawing tick %s (%s..%s) ms; curve segment tick to the screen %s (%s..%s) ms\n' \
        "$name" "$(inp $name okfirst 3)" "$(inp $name okfirst 4)" "$(inp $name tick0)" "$(inp $name tick0 3)" "$(inp $name tick0 4)" \
        "$(inp $name screen)" "$(inp $name screen 3)" "$(inp $name screen 4)"
done
printf '  %-10s "Nové zadání" to the hidden area min..max %s..%s ms\n' program "$(inp program hide 3)" "$(inp program hide 4)"
for name in program baseline; do
    printf '  %-10s from the key release reaching the program: to the first change %s (%s..%s) ms, to the first drawing tick %s (%s..%s) ms; the release took %s (%s..%s) ms to arrive\n' \
        "$name" "$(inp $name keyfirst)" "$(inp $name keyfirst 3)" "$(inp $name keyfirst 4)" "$(inp $name keytick)" "$(inp $name keytick 3)" "$(inp $name keytick 4)" \
        "$(inp $name keyin)" "$(inp $name keyin 3)" "$(inp $name keyin 4)"
done
printf '  %-10s from the release of "Nové zadání" reaching the program to the hidden area %s (%s..%s) ms\n' program "$(inp program keyhide)" "$(inp program keyhide 3)" "$(inp program keyhide 4)"
