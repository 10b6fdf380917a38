#!/usr/bin/env bash
# Builds the conversion fuzzers and runs each for FUZZ_SECONDS (default 30).
# Usage: fuzz/run.sh [build folder, default build/fuzz]
# Exits non-zero when a fuzzer finds a fault; skips quietly without clang.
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
       -I"$repo/src" -I"$repo/fuzz")

status=0
for name in real int; do
  case "$name" in
    real) harness=ValRealFuzz ;;
    int) harness=ValIntFuzz ;;
  esac
  "$cxx" "${flags[@]}" "$repo/fuzz/$harness.cpp" "$repo/src/plot/Val.cpp" -o "$out/$harness"

  # The fuzzer adds what it finds to its corpus: work on a copy.
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  cp -r "$repo/fuzz/corpus/$name/." "$corpus/"

  log="$out/$harness.log"
  if "$out/$harness" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
       -artifact_prefix="$out/$harness-" "$corpus" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    echo "fuzz: $harness ran ${runs:-?} executions in ${seconds}s, no fault"
  else
    status=1
    echo "fuzz: $harness FOUND A FAULT; log $log, input saved with prefix $out/$harness-"
    tail -n 30 "$log"
  fi
done
exit "$status"
