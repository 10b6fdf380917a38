#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the core suites and
# the tracer soak under AddressSanitizer and UndefinedBehaviorSanitizer, the
# conversion fuzzers, the unit suites and the real program under Xvfb, and
# the Windows program cross-built and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure-packages.sh \
  cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xdotool imagemagick openbox x11-utils fonts-liberation fonts-dejavu-core \
  x11-xserver-utils fontconfig fonts-urw-base35 qt6ct \
  clang-14 libclang-rt-14-dev desktop-file-utils appstream dpkg-dev librsvg2-bin valgrind ccache \
  lintian man-db bsdextrautils locales \
  libx11-dev libxtst-dev libxdamage-dev clang-format \
  at-spi2-core python3-pyatspi dbus sway wtype grim qt6-wayland xclip weston \
  g++-mingw-w64-x86-64-posix wine wine64 googletest nsis libmpfr-dev

echo "== Core suites and the tracer soak under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-san -G Ninja -DLEMNISKATA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-san
(cd build-san && ctest --output-on-failure -j2)

if [ -x fuzz/run.sh ]; then
  echo "== Fuzzing the conversions"
  FUZZ_SECONDS="${FUZZ_SECONDS:-30}" fuzz/run.sh build/fuzz
fi

echo "== Build and all tests"
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON -DLEMNISKATA_BENCH=ON -DLEMNISKATA_WERROR=ON >/dev/null
cmake --build build
(cd build && ctest --output-on-failure -j2)

echo "== The Windows program: cross-built, and tested under Wine"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DLEMNISKATA_LINUX_BUILD="$PWD/build" -DLEMNISKATA_WERROR=ON >/dev/null
cmake --build build-win
# Wine's server and services start once, detached from ctest's output, and
# end with the run.
trap 'cmake/wine-run.sh "$PWD/build-win/wine" --stop' EXIT
cmake/wine-run.sh "$PWD/build-win/wine" --boot
(cd build-win && ctest --output-on-failure -j2)

# ---- arm64 ----------------------------------------------------------------
# On an amd64 host: the arm64 program, cross-built with Debian's aarch64
# compiler against arm64 Qt 6 (multiarch, scripts/ensure-arm64.sh) and run
# under qemu: the core suites with the golden vectors, the real program on
# Xvfb against the x86 one of build/, and its Debian package with lintian.
# Only what these run is built.
if [ "$(dpkg --print-architecture)" = amd64 ]; then
  echo "== The arm64 program: cross-built, and tested under qemu"
  scripts/ensure-arm64.sh
  cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DLEMNISKATA_LINUX_BUILD="$PWD/build" -DLEMNISKATA_WERROR=ON >/dev/null
  cmake --build build-arm64 --target lemniskata core_tests lemniskata_docs
  (cd build-arm64 && ctest --output-on-failure -j2 -L 'core|e2e' &&
    ctest --output-on-failure -R '^packaging\.(package|lintian)$')
fi
