# Hardening as Debian builds its packages: stack protector, fortified libc
# calls, and a read-only relocation table bound at start-up. None of these
# touch floating-point code generation.

add_compile_options(-fstack-protector-strong)

# Fortification needs the optimiser to see buffer sizes; at -O0 glibc only
# warns. So only the optimised build types get it, and a _FORTIFY_SOURCE
# already given in the flags (dpkg-buildflags, a distribution's default) is
# replaced rather than redefined.
set(_lemniskata_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options(
  $<${_lemniskata_optimised}:-U_FORTIFY_SOURCE>
  $<${_lemniskata_optimised}:-D_FORTIFY_SOURCE=2>)
unset(_lemniskata_optimised)

add_link_options(LINKER:-z,relro,-z,now)
