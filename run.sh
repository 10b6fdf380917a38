#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   ./run.sh web    builds the page into build-web/ (the folder, and the
#                   same page in one file, lemniskata.html) and serves it
#                   on 127.0.0.1 (port PORT, 8000 unless set)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = web ]; then
  scripts/ensure-packages.sh cmake ninja-build emscripten nodejs fonts-liberation python3
  # A tree ./test.sh made is used as it is, its tests kept.
  [ -f build-wasm/CMakeCache.txt ] ||
    cmake -S . -B build-wasm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DBUILD_TESTING=OFF \
      -DLEMNISKATA_WEB_OUTPUT="$PWD/build-web"
  cmake --build build-wasm --target lemniskata
  port=${PORT:-8000}
  echo "lemniskata: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
  echo "the same page in one file, to open from the disk: $PWD/build-web/lemniskata.html"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
fi
scripts/ensure-packages.sh cmake ninja-build g++ qt6-base-dev fonts-liberation
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "lemniskata is a desktop program and needs a display: run it in a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
# Only the program: the tests and benchmarks are test.sh's business. A tree
# that test.sh configured is used as it is, so that neither script undoes
# the other's set-up.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target lemniskata
exec build/lemniskata
