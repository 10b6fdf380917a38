# Installation into the desktop, the Debian package, and the checks of both.
# Included at the end of the root CMakeLists.txt, so every target exists here.

include(GNUInstallDirs)

set(LEMNISKATA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LEMNISKATA_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)

# The changelog kept in the tree names the release; it must be this one.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LEMNISKATA_PACKAGING_DIR}/changelog)
file(STRINGS ${LEMNISKATA_PACKAGING_DIR}/changelog _lemniskata_changelog_head LIMIT_COUNT 1)
if(NOT _lemniskata_changelog_head MATCHES "^lemniskata \\(([^) ]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with a 'lemniskata (<version>) ...' line")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog is at version ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}: "
    "add a changelog entry for ${PROJECT_VERSION} (or correct project(VERSION))")
endif()
unset(_lemniskata_changelog_head)

install(TARGETS lemniskata RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# `cmake --install --strip` and the package strip the program; like Debian's
# dh_strip, also drop the compilers' version notes, which no tool reads.
set(_lemniskata_installed_program ${CMAKE_INSTALL_BINDIR}/lemniskata)
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(_lemniskata_installed_program "\${CMAKE_INSTALL_PREFIX}/${_lemniskata_installed_program}")
endif()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(
      COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
              \"\$ENV{DESTDIR}${_lemniskata_installed_program}\"
      RESULT_VARIABLE _lemniskata_strip_result)
    if(NOT _lemniskata_strip_result EQUAL 0)
      message(FATAL_ERROR \"could not remove .comment from the installed program\")
    endif()
  endif()")
unset(_lemniskata_installed_program)

# The manual pages and the changelog go out compressed, without the name and
# time stamp gzip would otherwise record, so the package is reproducible.
set(_lemniskata_compressed)
foreach(doc lemniskata.1 cs/lemniskata.1 changelog)
  set(_in ${LEMNISKATA_PACKAGING_DIR}/${doc})
  set(_copy ${LEMNISKATA_DOC_BUILD_DIR}/${doc})
  add_custom_command(OUTPUT ${_copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${_in} ${_copy}
    COMMAND gzip -9nf ${_copy}
    DEPENDS ${_in}
    COMMENT "Compressing packaging/${doc}"
    VERBATIM)
  list(APPEND _lemniskata_compressed ${_copy}.gz)
endforeach()
add_custom_target(lemniskata_docs ALL DEPENDS ${_lemniskata_compressed})
unset(_lemniskata_compressed)

install(FILES ${LEMNISKATA_DOC_BUILD_DIR}/lemniskata.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${LEMNISKATA_DOC_BUILD_DIR}/cs/lemniskata.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man1)
# A package whose version has no Debian revision is native, and a native
# package's changelog is changelog.gz.
install(FILES ${LEMNISKATA_DOC_BUILD_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lemniskata)

# The program calls setDesktopFileName("lemniskata"), so the desktop entry, the
# icon name and the metadata's launchable all carry that one name.
install(FILES ${LEMNISKATA_PACKAGING_DIR}/lemniskata.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LEMNISKATA_PACKAGING_DIR}/lemniskata.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${LEMNISKATA_PACKAGING_DIR}/lemniskata.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${LEMNISKATA_PACKAGING_DIR}/lemniskata.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LEMNISKATA_PACKAGING_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lemniskata)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lemniskata)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "lemniskata")
set(CPACK_PACKAGE_CONTACT "lemniskata dev <dev@lemniskata.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program tracing the Bernoulli lemniscate")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME lemniskata)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION
  "A small Czech teaching program with one window, „Bernoulliova lemniskáta“.
The user types an upper value of the parameter t in degrees and a scale a,
and the program draws yellow coordinate axes and then, one short segment per
timer tick, the black curve x = a t(1 + t^2)/(1 + t^4),
y = a t(1 - t^2)/(1 + t^4).

The user interface is in Czech.")
# dpkg-shlibdeps turns the linked Qt 6 and C++ libraries into Debian's runtime
# package names (libqt6widgets6, libqt6gui6, libqt6core6, libstdc++6, libc6),
# which CPack adds to the dependencies set here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's layout is measured for Liberation Sans; these are appended to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A cross build names its own architecture, not the host's.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()

include(CPack)

# Each step of check.sh is its own test, so a missing validator shows as a
# skipped test rather than a pass.
foreach(step desktop metainfo icon versions manpage package lintian)
  add_test(NAME packaging.${step}
    COMMAND ${LEMNISKATA_PACKAGING_DIR}/check.sh ${PROJECT_BINARY_DIR} ${step})
  set_tests_properties(packaging.${step} PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
# lintian unpacks and reads the whole package, and the manual page check
# builds a Czech locale; give both room on a busy machine.
set_tests_properties(packaging.lintian packaging.manpage PROPERTIES TIMEOUT 600)
