#!/usr/bin/env bash
# Builds the conversion fuzzers and runs the two side by side, each for
# FUZZ_SECONDS (default 30), and beside them the differential test of the
# extended type against the x87 and MPFR (fuzz/ExtendedDiff.cpp) with
# EXTENDED_PAIRS operand pairs per operation (default 10,000,000).
# Usage: fuzz/run.sh [build folder, default build/fuzz]
# Exits non-zero when a fuzzer or the differential test finds a fault;
# skips quietly without clang.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-build/fuzz}"
seconds="${FUZZ_SECONDS:-30}"

cxx=""
for candidate in clang++-14 clang++; do
  if command -v "$candidate" >/dev/null 2>&1; then cxx="$candidate"; break; fi
done
if [[ -z "$cxx" ]]; then
  echo "fuzz: no clang++ found, fuzzers skipped"
  exit 0
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -ffp-contract=off
       -I"$repo/src" -I"$repo/fuzz" -I"$repo/tests")
pairs="${EXTENDED_PAIRS:-10000000}"
# The differential test needs the x87 as its oracle.
case "$(uname -m)" in
  x86_64 | i?86) differential=true ;;
  *) differential=false ;;
esac

# Through ccache where it is installed, in the same cache as the CMake builds;
# paths inside the clone are hashed relative to it, so another clone of the
# same sources hits the cache too.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}" CCACHE_BASEDIR="$repo"
  launcher=(ccache)
  flags+=(-fdebug-prefix-map="$repo"=.)
fi

harnesses=(ValRealFuzz ValIntFuzz)

# The conversions are compiled once, for both harnesses; the three sources
# compile side by side.
pids=()
"${launcher[@]}" "$cxx" "${flags[@]}" -c "$repo/src/plot/Val.cpp" -o "$out/Val.o" &
pids+=($!)
for harness in "${harnesses[@]}"; do
  "${launcher[@]}" "$cxx" "${flags[@]}" -c "$repo/fuzz/$harness.cpp" -o "$out/$harness.o" &
  pids+=($!)
done
# The differential test is optimised and unsanitised: it is meant to be fast.
if $differential; then
  "${launcher[@]}" "$cxx" -std=c++20 -O2 -ffp-contract=off -I"$repo/src" -I"$repo/fuzz" -I"$repo/tests" \
    "$repo/fuzz/ExtendedDiff.cpp" -o "$out/ExtendedDiff.o" -c &
  pids+=($!)
fi
for pid in "${pids[@]}"; do
  wait "$pid"
done
if $differential; then
  "$cxx" "$out/ExtendedDiff.o" -o "$out/extended_diff" -lmpfr -lgmp
fi
for harness in "${harnesses[@]}"; do
  "$cxx" "${flags[@]}" "$out/$harness.o" "$out/Val.o" -o "$out/$harness"
done

# Both fuzzers run at once, each for the full time. A fuzzer adds what it
# finds to its corpus: each works on a copy.
pids=()
for harness in "${harnesses[@]}"; do
  case "$harness" in
    ValRealFuzz) corpus="$out/corpus-real" seeds="$repo/fuzz/corpus/real" ;;
    ValIntFuzz) corpus="$out/corpus-int" seeds="$repo/fuzz/corpus/int" ;;
  esac
  mkdir -p "$corpus"
  cp -r "$seeds/." "$corpus/"
  "$out/$harness" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$out/$harness-" "$corpus" >"$out/$harness.log" 2>&1 &
  pids+=($!)
done

if $differential; then
  diff_start=$(date +%s.%N)
  "$out/extended_diff" "$pairs" >"$out/extended_diff.log" 2>&1 &
  diff_pid=$!
fi

status=0
for i in "${!harnesses[@]}"; do
  harness="${harnesses[i]}"
  log="$out/$harness.log"
  if wait "${pids[i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    echo "fuzz: $harness ran ${runs:-?} executions in ${seconds}s, no fault"
  else
    status=1
    echo "fuzz: $harness FOUND A FAULT; log $log, input saved with prefix $out/$harness-"
    tail -n 30 "$log"
  fi
done
if ! $differential; then
  echo "fuzz: no x87 here, extended_diff skipped (the golden vectors run in core_tests)"
elif wait "$diff_pid"; then
  echo "fuzz: extended_diff agreed with the x87 and MPFR on $pairs pairs per operation," \
    "$(awk -v s="$diff_start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s"
  cat "$out/extended_diff.log"
else
  status=1
  echo "fuzz: extended_diff FOUND A DISAGREEMENT"
  cat "$out/extended_diff.log"
fi
exit "$status"
