# The Windows program: one self-contained .exe in UTF-16, linked statically so
# that it imports nothing but Windows' own DLLs.

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
add_link_options(-static -static-libgcc -static-libstdc++)
# No debugging information: the program and its suites run under Wine, where
# nothing reads it, and it is a quarter of the compiler's time.
add_compile_options(-g0)

# GoogleTest from Debian's sources, built inside this build for Windows.
set(LEMNISKATA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest package)")

# The program's resources: icon, manifest, version.
enable_language(RC)
