# Cross-builds the Windows program with Debian's MinGW-w64 (posix threads):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Tests run under Wine through the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LEMNISKATA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEMNISKATA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEMNISKATA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LEMNISKATA_MINGW}-windres)
set(CMAKE_AR ${LEMNISKATA_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${LEMNISKATA_MINGW}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${LEMNISKATA_MINGW}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${LEMNISKATA_MINGW}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${LEMNISKATA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs what the build makes (test discovery and ctest), in a prefix of
# the build's own, each call with a deadline (cmake/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
