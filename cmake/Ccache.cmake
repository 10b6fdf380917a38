# Compiles through ccache where it is installed, with the cache in the user's
# cache folder (${XDG_CACHE_HOME:-$HOME/.cache}/ccache, unless CCACHE_DIR names
# another). Paths inside the source tree are hashed relative to it, and the
# debugging information names them relative to it too, so that a fresh clone
# of the same sources elsewhere on the machine finds its objects in the cache.
# The precompiled headers need the sloppiness given here: ccache cannot see
# the macros or time stamps inside a precompiled header.

option(LEMNISKATA_CCACHE "Compile through ccache where it is installed" ON)
if(NOT LEMNISKATA_CCACHE OR CMAKE_CXX_COMPILER_LAUNCHER)
  return()
endif()
find_program(LEMNISKATA_CCACHE_PROGRAM ccache)
if(NOT LEMNISKATA_CCACHE_PROGRAM)
  return()
endif()

if(NOT "$ENV{CCACHE_DIR}" STREQUAL "")
  set(_lemniskata_ccache_dir "$ENV{CCACHE_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_lemniskata_ccache_dir "$ENV{XDG_CACHE_HOME}/ccache")
else()
  set(_lemniskata_ccache_dir "$ENV{HOME}/.cache/ccache")
endif()

set(CMAKE_CXX_COMPILER_LAUNCHER
  ${CMAKE_COMMAND} -E env
  CCACHE_DIR=${_lemniskata_ccache_dir}
  CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
  CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  ${LEMNISKATA_CCACHE_PROGRAM})
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
unset(_lemniskata_ccache_dir)
