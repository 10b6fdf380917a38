#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the core suites, the
# tracer's suite and the layer's contract suite on the null toolkit and the
# tracer soak under AddressSanitizer and UndefinedBehaviorSanitizer, the
# conversion fuzzers, the unit suites and the real program under Xvfb, and
# the Windows program cross-built and tested under Wine, and the page built
# with Emscripten and tested in Chromium, Firefox and WebKit.
#
# Work that only waits or can wait goes on beside the rest, at low priority:
# Wine's prefix is made from the start, the Windows program is built while
# the Linux suites run, and the fuzzers run while the Windows program is
# tested (both suites mostly wait for windows). Each step's wall time and CPU
# time are printed at the end.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure-packages.sh \
  cmake ninja-build g++ qt6-base-dev qt6-base-private-dev libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xdotool imagemagick openbox x11-utils fonts-liberation fonts-dejavu-core \
  x11-xserver-utils fontconfig fonts-urw-base35 qt6ct qt6-gtk-platformtheme \
  clang-14 libclang-rt-14-dev desktop-file-utils appstream dpkg-dev librsvg2-bin valgrind ccache \
  lintian man-db bsdextrautils locales \
  libx11-dev libxtst-dev libxdamage-dev clang-format \
  at-spi2-core python3-pyatspi dbus sway wtype grim qt6-wayland xclip weston \
  g++-mingw-w64-x86-64-posix wine wine64 googletest nsis fonts-wine icoutils libmpfr-dev \
  emscripten nodejs chromium firefox-esr webkit2gtk-driver
# npm comes with some builds of nodejs (NodeSource's) and is a package of its
# own in Debian's.
command -v npm >/dev/null || scripts/ensure-packages.sh npm

# The clock: step NAME starts a step and ends the one before; the table of
# steps is printed when the script ends, however it ends.
STEPS=()
STEP=
STEP_START=0
STEP_CPU=0
RUN_START=$(date +%s%N)
TIMES=$(mktemp)
# CPU: the CPU seconds of this shell's finished children. "times" reads them
# in this shell only, so it runs here, never in a $(...).
cpu_now() {
  times >"$TIMES"
  CPU=$(tail -n 1 "$TIMES" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); s += p[1] * 60 + p[2] } printf "%.1f", s }')
}
end_step() {
  [ -n "$STEP" ] || return 0
  cpu_now
  STEPS+=("$(awk -v name="$STEP" -v a="$STEP_START" -v b="$(date +%s%N)" -v c0="$STEP_CPU" -v c1="$CPU" \
    'BEGIN { printf "%-60s %6.1f s wall %7.1f s CPU", name, (b - a) / 1e9, c1 - c0 }')")
  STEP=
}
step() {
  end_step
  STEP=$1
  STEP_START=$(date +%s%N)
  cpu_now
  STEP_CPU=$CPU
  echo "== $1"
}
BACKGROUND=()
finish() {
  local rc=$?
  end_step
  local pid
  for pid in "${BACKGROUND[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
  [ "${CROSS:-no}" != yes ] || cmake/wine-run.sh "$PWD/build-win/wine" --stop >/dev/null 2>&1 || true
  echo "== Times (the Windows build runs beside the Linux suites; its CPU counts where it is waited for)"
  printf '%s\n' "${STEPS[@]}"
  cpu_now
  awk -v a="$RUN_START" -v b="$(date +%s%N)" -v c="$CPU" \
    'BEGIN { printf "%-60s %6.1f s wall %7.1f s CPU\n", "all", (b - a) / 1e9, c }'
  rm -f "$TIMES"
  exit "$rc"
}
trap finish EXIT

# The Windows and arm64 programs are cross-built and run under Wine and qemu
# from an amd64 machine; elsewhere (a Raspberry Pi, say) the Linux steps run.
CROSS=$([ "$(dpkg --print-architecture)" = amd64 ] && echo yes || echo no)

# Wine's prefix: wineboot makes it once per build tree, which on a new
# machine takes a while of mostly waiting. Its server and services start
# detached from ctest's output, and end with the run (finish).
if [ "$CROSS" = yes ]; then
  mkdir -p build-win
  cmake/wine-run.sh "$PWD/build-win/wine" --boot >/dev/null 2>&1 &
  BACKGROUND+=($!)
fi

step "Sanitizer build"
cmake -S . -B build-san -G Ninja -DLEMNISKATA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-san

# The core, tracer and contract suites are quick; the soak keeps one core busy for a
# minute or more, and the Linux build takes the other.
step "Linux build (the core and contract suites and the tracer soak under ASan and UBSan beside it)"
(cd build-san && setsid ctest --output-on-failure -j2 >ctest.log 2>&1) &
sanitized=$!
BACKGROUND+=("$sanitized")
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON -DLEMNISKATA_BENCH=ON -DLEMNISKATA_WERROR=ON >/dev/null
cmake --build build

step "Core and contract suites and the tracer soak under ASan and UBSan (what is left of them)"
passed=0
wait "$sanitized" || passed=$?
cat build-san/ctest.log
[ "$passed" -eq 0 ] || { echo "The sanitizer suites failed." >&2; exit 1; }

if [ "$CROSS" != yes ]; then
  step "Linux suites and the real program under Xvfb"
  (cd build && ctest --output-on-failure -j2)
  step "Fuzzing the conversions"
  FUZZ_SECONDS="${FUZZ_SECONDS:-30}" fuzz/run.sh build/fuzz
  exit 0
fi

step "Linux suites and the real program under Xvfb (Windows build beside them)"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DLEMNISKATA_LINUX_BUILD="$PWD/build" -DLEMNISKATA_WERROR=ON >/dev/null
setsid nice -n 15 cmake --build build-win >build-win/build.log 2>&1 &
windows_build=$!
BACKGROUND+=("$windows_build")
(cd build && ctest --output-on-failure -j2)

step "Windows build (what is left of it)"
if ! wait "$windows_build"; then
  cat build-win/build.log
  echo "The Windows build failed." >&2
  exit 1
fi
grep -E '^FAILED|warning|error' build-win/build.log || true

step "The Windows program under Wine (the fuzzers beside it)"
cmake/wine-run.sh "$PWD/build-win/wine" --boot
mkdir -p build/fuzz
FUZZ_SECONDS="${FUZZ_SECONDS:-30}" setsid nice -n 10 fuzz/run.sh build/fuzz >build/fuzz/run.log 2>&1 &
fuzzers=$!
BACKGROUND+=("$fuzzers")
(cd build-win && ctest --output-on-failure -j2)

step "Fuzzing the conversions (what is left of it)"
fuzzed=0
wait "$fuzzers" || fuzzed=$?
cat build/fuzz/run.log
[ "$fuzzed" -eq 0 ] || { echo "The fuzzers found a fault, or could not run." >&2; exit 1; }

# The page: the program built with Debian's Emscripten into build-web/
# (the CMake tree is build-wasm/), the folder and the one file
# lemniskata.html, its core suites and golden vectors under node, the
# layer's contract suite on the page's elements, and the page in Debian's
# Chromium (headless, playwright-core), Firefox ESR (puppeteer-core over
# WebDriver BiDi) and WebKitGTK (WebKitWebDriver and selenium-webdriver),
# the last two on X servers of their own; the drivers are pinned in
# tests/web/package-lock.json, and no browser is downloaded. The drawing is
# compared with the Linux program's. Emscripten's system libraries come
# prebuilt with Debian's package.
step "The page in Chromium, Firefox and WebKit"
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
  npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
cmake -S . -B build-wasm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DBUILD_TESTING=ON \
  -DLEMNISKATA_WEB_OUTPUT="$PWD/build-web" -DLEMNISKATA_LINUX_BUILD="$PWD/build" -DLEMNISKATA_WERROR=ON >/dev/null
cmake --build build-wasm
(cd build-wasm && ctest --output-on-failure -j2)

# The arm64 program, cross-built with Debian's aarch64 compiler against arm64
# Qt 6 (multiarch, scripts/ensure-arm64.sh) and run under qemu: the core
# suites with the golden vectors, the real program on Xvfb against the x86
# one of build/, and its Debian package with lintian. Only what these run is
# built.
step "The arm64 program under qemu"
scripts/ensure-arm64.sh
cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DLEMNISKATA_LINUX_BUILD="$PWD/build" -DLEMNISKATA_WERROR=ON >/dev/null
cmake --build build-arm64 --target lemniskata core_tests lemniskata_docs
(cd build-arm64 && ctest --output-on-failure -j2 -L 'core|e2e' &&
  ctest --output-on-failure -R '^packaging\.(package|lintian)$')
