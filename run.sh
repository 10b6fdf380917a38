#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh cmake ninja-build g++ qt6-base-dev fonts-liberation
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "lemniskata is a desktop program and needs a display: run it in a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
# Only the program: the tests and benchmarks are test.sh's business.
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target lemniskata
exec build/lemniskata
