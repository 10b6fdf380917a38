#!/usr/bin/env bash
# Start-up of the program against the plain Qt window of the same layout:
# the instructions from exec to the first flushed paint, counted by
# callgrind, and the wall time of the same interval.
#
#   bench/startup.sh [build-dir]        (default: build)
#
# A count does not move with the host's load as a time does, so two builds
# can be compared on a busy machine. Every run happens in a private Xvfb,
# with a fontconfig of its own (the system's fonts and rules, a font cache
# built for the run, nobody's settings) and the same environment, and
# nothing else in it:
#   - counts: each program under valgrind --tool=callgrind; the bench probe
#     asks callgrind for a dump once the first paint has been flushed, and
#     the dump's total is the figure;
#   - wall time: each program started natively by bench_launch, from the
#     clock reading just before exec to the moment the first paint has been
#     flushed, as the bench probe reports it.
# The runs alternate between the programs (program, baseline, program, ...)
# and each program's median, minimum, maximum and spread are printed.
#
# Knobs (environment): BENCH_COUNT_RUNS (3), BENCH_WALL_RUNS (21; 0 for
# none), BENCH_STARTUP_PROGRAMS, the programs as NAME=EXECUTABLE, an
# executable without a slash being one of the build's bench programs
# (default: "program=lemniskata_bench baseline=lemniskata_baseline"; the
# first is set against each of the others), BENCH_KEEP=1 keeps the dumps and
# logs and prints where. Everything it starts is ended by process id.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
countRuns=${BENCH_COUNT_RUNS:-3}
wallRuns=${BENCH_WALL_RUNS:-21}
read -r -a entries <<<"${BENCH_STARTUP_PROGRAMS:-program=lemniskata_bench baseline=lemniskata_baseline}"

for tool in Xvfb valgrind fc-cache cmake ninja awk; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing" >&2; exit 2; }
done
[ -f /usr/include/valgrind/callgrind.h ] || { echo "startup.sh: valgrind's callgrind.h is missing" >&2; exit 2; }

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLEMNISKATA_BENCH=ON >/dev/null
fi
names=()
declare -A exe
targets=(bench_launch)
for entry in "${entries[@]}"; do
    name=${entry%%=*}
    path=${entry#*=}
    [ "$name" != "$entry" ] || { echo "startup.sh: '$entry' is not NAME=EXECUTABLE" >&2; exit 2; }
    if [[ $path != */* ]]; then
        targets+=("$path")
        path=$build/bench/$path
    fi
    names+=("$name")
    exe[$name]=$(realpath -m "$path")
done
ninja -C "$build" "${targets[@]}" >/dev/null
for name in "${names[@]}"; do
    [ -x "${exe[$name]}" ] || { echo "startup.sh: ${exe[$name]} is not an executable" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-startup.XXXXXX")
started=()

cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill -TERM "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    if [ "${BENCH_KEEP:-0}" = 1 ]; then
        echo "dumps and logs kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -n1 "$work/display")"

# The fonts: the system's font folders and rules, with a cache of our own
# built before the first run, and a home without anyone's settings.
home=$work/home
mkdir -p "$home" "$work/fontcache"
mkdir -m 700 "$work/xdg"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>$work/fontcache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF

# The whole environment of a run.
runEnv=(env -i "PATH=/usr/bin:/bin" "HOME=$home" "XDG_CONFIG_HOME=$home/.config" "XDG_CACHE_HOME=$home/.cache"
    "XDG_DATA_HOME=$home/.local/share" "XDG_RUNTIME_DIR=$work/xdg" "LANG=C.UTF-8" "FONTCONFIG_FILE=$work/fonts.conf"
    "DISPLAY=$display" "QT_QPA_PLATFORM=xcb")
"${runEnv[@]}" fc-cache >/dev/null

# Runs one program until its first paint has been flushed, then ends it.
start_once() {  # name run how seconds -- command...
    local name=$1 run=$2 how=$3 tries=$(($4 * 10)) pid log
    shift 5
    log=$work/$name.$how.$run.log
    "${runEnv[@]}" "LEMNISKATA_BENCH_OUT=$log" "$@" >"$work/$name.$how.$run.out" 2>&1 &
    pid=$!
    started+=("$pid")
    while ! grep -q '^paint ' "$log" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "startup.sh: $name ended early" >&2; cat "$work/$name.$how.$run.out" >&2; exit 1; }
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "startup.sh: $name painted nothing within $4 s" >&2; exit 1; }
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    unset 'started[${#started[@]}-1]'
}

count() {  # name run: appends "name count value" to the figures
    local out=$work/$1.$2.callgrind
    start_once "$1" "$2" count 300 -- valgrind --tool=callgrind --callgrind-out-file="$out" "${exe[$1]}"
    awk -v n="$1" '/^totals:/ { print n, "count", $2; found = 1 } END { exit !found }' "$out.1" >>"$work/figures" ||
        { echo "startup.sh: no dump at the first paint from $1" >&2; exit 1; }
}

wall() {  # name run: appends "name wall milliseconds" to the figures
    start_once "$1" "$2" wall 30 -- "$build/bench/bench_launch" "${exe[$1]}"
    awk -v n="$1" '$1 == "start" { t0 = $2 } $1 == "paint" { done = $3 }
        END { if (!t0 || !done) exit 1; printf "%s wall %.2f\n", n, (done - t0) / 1e6 }' \
        "$work/$1.wall.$2.log" >>"$work/figures" || { echo "startup.sh: no start-up time from $1" >&2; exit 1; }
}

echo "display $display; $countRuns counted and $wallRuns timed runs each, interleaved; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
: >"$work/figures"
for run in $(seq "$countRuns"); do
    for name in "${names[@]}"; do
        count "$name" "$run"
    done
done
for run in $(seq "$wallRuns"); do
    for name in "${names[@]}"; do
        wall "$name" "$run"
    done
done

# "median min max spread% values" of one program's figures of one kind.
summary() {  # name kind scale
    awk -v n="$1" -v k="$2" -v s="$3" '$1 == n && $2 == k { v[++m] = $3 / s }
        END {
            if (!m) exit
            for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            med = m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
            all = ""; for (i = 1; i <= m; i++) all = all sprintf("%s%.2f", i > 1 ? ", " : "", v[i])
            printf "%.2f %.2f %.2f %.2f%% %s\n", med, v[1], v[m], (v[m] - v[1]) / med * 100, all
        }' "$work/figures"
}

echo
echo "Start-up to the first flushed paint ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
if [ "$countRuns" -gt 0 ]; then
    echo
    echo "Instructions (callgrind), millions, $countRuns runs each:"
    echo
    echo "| Program | median | min | max | spread | runs, sorted |"
    echo "|---|---|---|---|---|---|"
    for name in "${names[@]}"; do
        read -r med lo hi spread all < <(summary "$name" count 1e6)
        echo "| $name | $med | $lo | $hi | $spread | $all |"
    done
fi
if [ "$wallRuns" -gt 0 ]; then
    echo
    echo "Wall time, ms, $wallRuns runs each:"
    echo
    echo "| Program | median | min | max |"
    echo "|---|---|---|---|"
    for name in "${names[@]}"; do
        read -r med lo hi _ < <(summary "$name" wall 1)
        echo "| $name | $med | $lo | $hi |"
    done
fi
echo
first=${names[0]}
for name in "${names[@]:1}"; do
    for kind in count wall; do
        a=$(summary "$first" "$kind" 1 | cut -d' ' -f1)
        b=$(summary "$name" "$kind" 1 | cut -d' ' -f1)
        if [ -z "$a" ] || [ -z "$b" ]; then
            continue
        fi
        awk -v a="$a" -v b="$b" -v x="$first" -v y="$name" -v k="$kind" 'BEGIN {
            printf "%s / %s, %s: %.3f\n", x, y, k == "count" ? "instructions" : "wall time", a / b }'
    done
done
