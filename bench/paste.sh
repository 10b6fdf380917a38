#!/usr/bin/env bash
# How long a long paste holds up the program's event loop.
#
#   bench/paste.sh [build-dir]        (default: build)
#
# Starts the bench build of the program (lemniskata_bench: the real program
# with counted ticks) on a private Xvfb, sets the curve drawing (t 30, a 200,
# "OK": the timer then ticks every millisecond), selects the t field and
# pastes PASTE_MB megabytes of the digit 7 into it from the clipboard (xclip).
# Then, keeping an eye on the ticks, it waits PASTE_WATCH_SECONDS, types End,
# a digit and Backspace into the field, waits again, and presses "OK", which
# for so many digits brings the error box "Floating point overflow.". It
# prints
#   - the longest gap between two ticks of the event loop: during the paste
#     and the watch after it, while typing into the field, and up to the box;
#   - when the ticks came back to their cadence after the paste;
#   - how long "OK" took to bring its box;
#   - resident memory before the paste, after it, and at its peak.
# With PASTE_ROUNDS=N (N > 1) it then does N - 1 more rounds of Ctrl+A, the
# paste, End and a digit, 3 s each, and prints the resident memory after
# them: what the undo history keeps. Nothing is asserted. A program that does not come back within
# PASTE_SECONDS (120) is left there: the figures then say "at least".
# Everything it starts is ended by process id when it exits.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
megabytes=${PASTE_MB:-10}
limit=${PASTE_SECONDS:-120}
watch=${PASTE_WATCH_SECONDS:-3}
rounds=${PASTE_ROUNDS:-1}

for tool in Xvfb xdotool xclip cmake ninja awk; do
    command -v "$tool" >/dev/null || { echo "paste.sh: $tool is missing" >&2; exit 2; }
done
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLEMNISKATA_BENCH=ON >/dev/null
fi
ninja -C "$build" lemniskata_bench >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-paste.XXXXXX")
started=()
cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill -TERM "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "paste.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

log=$work/program.log
LEMNISKATA_BENCH_OUT=$log "$build/bench/lemniskata_bench" >"$work/program.out" 2>&1 &
pid=$!
started+=("$pid")

now_ns() { date +%s%N; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "paste.sh: the program ended" >&2; exit 1; }; }
marks=0
# mark: asks the program for its counters (answered off its GUI thread, so
# also while the loop is stuck) and reads the gap line: GAP, NOW, LAST (ns).
mark() {
    alive
    marks=$((marks + 1))
    kill -USR1 "$pid"
    local tries=250
    until grep -q "^mark $marks " "$log"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "paste.sh: no mark $marks" >&2; exit 1; }
        sleep 0.02
    done
    read -r _ _ GAP NOW LAST < <(grep "^gap $marks " "$log")
}
rss_kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status"; }
hwm_kib() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status"; }

# watch_loop SECONDS [UNTIL...]: marks every 100 ms for that long, or until
# the command UNTIL succeeds; keeps the longest gap in LONGEST (ns, a stuck
# loop counted up to now) and the last moment a gap over 50 ms was seen in
# LAST_STALL.
watch_loop() {
    local until=$(($(now_ns) + $1 * 1000000000)) stuck
    shift
    while [ "$(now_ns)" -lt "$until" ]; do
        sleep 0.1
        mark
        stuck=$((NOW - LAST))
        [ "$GAP" -gt "$stuck" ] || GAP=$stuck
        [ "$GAP" -le "$LONGEST" ] || LONGEST=$GAP
        [ "$GAP" -le 50000000 ] || LAST_STALL=$NOW
        if [ $# -gt 0 ] && "$@"; then
            return 0
        fi
    done
    return 1
}

for _ in $(seq 500); do
    grep -q '^paint ' "$log" 2>/dev/null && break
    alive
    sleep 0.02
done
wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
xdotool windowfocus --sync "$wid"
# The curve: t 30, a 200, "OK"; then back to the t field, its text selected.
xdotool type --delay 40 30
xdotool key --delay 40 Tab Tab Tab
xdotool type --delay 40 200
xdotool key --delay 40 shift+Tab shift+Tab space
sleep 1
xdotool key --delay 40 shift+Tab

head -c $((megabytes * 1000000)) /dev/zero | tr '\0' 7 >"$work/digits"
xclip -quiet -selection clipboard -i "$work/digits" 2>/dev/null &
started+=($!)
until xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1; do sleep 0.05; done

mark
rssBefore=$(rss_kib)
LONGEST=0 LAST_STALL=0
pasted=$NOW   # the program's clock, as LAST_STALL
xdotool key ctrl+v
watch_loop "$watch" || true
duringPaste=$LONGEST settled=$LAST_STALL
rssAfter=$(rss_kib)

LONGEST=0
xdotool key --delay 100 End 1 BackSpace
watch_loop "$watch" || true
typing=$LONGEST

rssRounds=
if [ "$rounds" -gt 1 ]; then
    for ((r = 2; r <= rounds; r++)); do
        xdotool key --delay 100 ctrl+a ctrl+v End 1
        watch_loop 3 || true
    done
    rssRounds=$(rss_kib)
fi

# The box is captioned with the title of this build of the program.
box_shown() { xdotool search --onlyvisible --name '^lemniskata_bench$' >/dev/null 2>&1; }
LONGEST=0
xdotool key --delay 40 Tab
pressed=$(now_ns)
xdotool key space
box=0
if watch_loop "$limit" box_shown; then
    box=$(now_ns)
fi
okWait=$LONGEST
hwm=$(hwm_kib)

ms() { awk -v n="$1" 'BEGIN { printf "%.0f", n / 1e6 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "Paste of $megabytes MB of digits into the t field while the curve is drawn ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  longest gap between ticks, paste and ${watch} s after it: $(ms "$duringPaste") ms"
if [ "$settled" -eq 0 ]; then
    echo "  no gap over 50 ms after the paste"
else
    echo "  last gap over 50 ms ended $(ms $((settled - pasted))) ms after Ctrl+V"
fi
echo "  longest gap while End, a digit and Backspace were typed, and ${watch} s after: $(ms "$typing") ms"
if [ "$box" -gt 0 ]; then
    echo "  \"OK\" to its box: $(ms $((box - pressed))) ms; longest gap meanwhile $(ms "$okWait") ms"
else
    echo "  \"OK\" brought no box within $limit s; longest gap meanwhile at least $(ms "$okWait") ms"
fi
echo "  resident memory: $(mib "$rssBefore") MiB before the paste, $(mib "$rssAfter") MiB ${watch} s after it, peak $(mib "$hwm") MiB"
if [ -n "$rssRounds" ]; then
    echo "  resident memory after $rounds rounds of Ctrl+A, the paste, End and a digit: $(mib "$rssRounds") MiB"
fi
