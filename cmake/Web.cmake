# The browser program: WebAssembly with C++ exceptions (the program's own
# errors are exceptions), optimised for size.
# The page carries no debugging information, nor do its objects.
add_compile_options(-fexceptions -Os -g0)
add_link_options(-fexceptions -Os -g0)

# GoogleTest from Debian's sources, built inside this build for WebAssembly.
set(LEMNISKATA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest package)")
set(LEMNISKATA_WEB_OUTPUT ${PROJECT_BINARY_DIR}/site CACHE PATH "The folder the page goes to")
add_compile_options(-include ${CMAKE_CURRENT_LIST_DIR}/WebBitCast.h)
