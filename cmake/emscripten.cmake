# Builds the browser program with Debian's Emscripten:
#   cmake -S . -B build-wasm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
#     -DLEMNISKATA_WEB_OUTPUT=$PWD/build-web
# Tests run under node through the emulator below.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's Emscripten finds its JavaScript tools (acorn, terser) only
# through NODE_PATH; node 20 needs --no-experimental-fetch for the emitted
# code to load its .wasm from the disk.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
