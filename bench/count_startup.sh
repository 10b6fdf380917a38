#!/usr/bin/env bash
# Instructions from exec to the first flushed paint, counted by callgrind,
# for the program and the plain Qt window of the same layout.
#
#   bench/count_startup.sh [build-dir]        (default: build)
#
# A count does not move with the host's load as a time does, so two builds
# can be compared on a busy machine. Each program runs under
#   valgrind --tool=callgrind
# in a private Xvfb, with a fontconfig of its own (the system's fonts and
# rules, a font cache built for the run, no user's settings), the same
# environment for every run and nothing else in it. The bench probe asks
# callgrind for a dump when the first paint has been flushed; the dump's
# total is the figure. The runs are interleaved (program, baseline, program,
# ...) and each program's median, minimum, maximum and spread are printed.
#
# Knobs (environment): BENCH_COUNT_RUNS (3); BENCH_COUNT_PROGRAMS, the bench
# executables to count (default: lemniskata_bench lemniskata_baseline);
# BENCH_KEEP=1 keeps the dumps and logs and prints where. Everything it
# starts is ended by process id.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${BENCH_COUNT_RUNS:-3}
read -r -a programs <<<"${BENCH_COUNT_PROGRAMS:-lemniskata_bench lemniskata_baseline}"

for tool in Xvfb valgrind fc-cache cmake ninja awk; do
    command -v "$tool" >/dev/null || { echo "count_startup.sh: $tool is missing" >&2; exit 2; }
done
[ -f /usr/include/valgrind/callgrind.h ] || { echo "count_startup.sh: valgrind's callgrind.h is missing" >&2; exit 2; }

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLEMNISKATA_BENCH=ON >/dev/null
fi
ninja -C "$build" "${programs[@]}" >/dev/null
bin=$build/bench

work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-count.XXXXXX")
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
[ -s "$work/display" ] || { echo "count_startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -n1 "$work/display")"

# The fonts: the system's font folders and rules, with a cache of our own
# built before the first run, and a home without anyone's settings.
home=$work/home
mkdir -p "$home" "$work/fontcache"
mkdir -m 700 "$work/xdg"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>$work/fontcache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF

# The whole environment of a counted run.
run_env=(env -i "PATH=/usr/bin:/bin" "HOME=$home" "XDG_CONFIG_HOME=$home/.config" "XDG_CACHE_HOME=$home/.cache"
    "XDG_DATA_HOME=$home/.local/share" "XDG_RUNTIME_DIR=$work/xdg" "LANG=C.UTF-8" "FONTCONFIG_FILE=$work/fonts.conf"
    "DISPLAY=$display" "QT_QPA_PLATFORM=xcb")
"${run_env[@]}" fc-cache >/dev/null

count() {  # executable run: appends "name run instructions" to the counts
    local name out log pid tries=3000
    name=$(basename "$1")
    out=$work/$name.$2.callgrind
    log=$work/$name.$2.log
    "${run_env[@]}" "LEMNISKATA_BENCH_OUT=$log" valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$1" >"$work/$name.$2.out" 2>&1 &
    pid=$!
    started+=("$pid")
    while ! grep -q '^paint ' "$log" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "count_startup.sh: $name ended early" >&2; cat "$work/$name.$2.out" >&2; exit 1; }
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "count_startup.sh: $name painted nothing within 5 minutes" >&2; exit 1; }
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    unset 'started[${#started[@]}-1]'
    awk -v n="$name" -v r="$2" '/^totals:/ { print n, r, $2; found = 1 } END { exit !found }' "$out.1" >>"$work/counts" ||
        { echo "count_startup.sh: no dump at the first paint from $name" >&2; exit 1; }
}

echo "display $display; $runs runs each, interleaved; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for run in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        count "$bin/$program" "$run"
    done
done

echo
echo "Instructions from exec to the first flushed paint (callgrind, $runs runs each)"
echo
printf '| %-22s | %9s | %9s | %9s | %7s | %-s\n' "Program" "median M" "min M" "max M" "spread" "runs, M"
echo "|------------------------|-----------|-----------|-----------|---------|---------"
for program in "${programs[@]}"; do
    awk -v p="$program" '$1 == p { v[++n] = $3 }
        END {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            med = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            all = ""; for (i = 1; i <= n; i++) all = all sprintf("%s%.2f", i > 1 ? ", " : "", v[i] / 1e6)
            printf "| %-22s | %9.2f | %9.2f | %9.2f | %6.2f%% | %s\n", p, med / 1e6, v[1] / 1e6, v[n] / 1e6, (v[n] - v[1]) / med * 100, all
        }' "$work/counts"
done
first=${programs[0]}
for program in "${programs[@]:1}"; do
    awk -v a="$first" -v b="$program" '
        $1 == a { x[++n] = $3 } $1 == b { y[++m] = $3 }
        function median(v, k,   i, j, t) {
            for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
        }
        END { printf "%s / %s: %.3f\n", a, b, median(x, n) / median(y, m) }' "$work/counts"
done
