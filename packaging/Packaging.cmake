# Installation into the desktop, the Debian package, and the checks of both.
# Included at the end of the root CMakeLists.txt, so every target exists here.

include(GNUInstallDirs)

set(LEMNISKATA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS lemniskata RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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
# package names (libqt6widgets6, libqt6gui6, libqt6core6, libstdc++6, libc6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

# Each step of check.sh is its own test, so a missing validator shows as a
# skipped test rather than a pass.
foreach(step desktop metainfo icon package)
  add_test(NAME packaging.${step}
    COMMAND ${LEMNISKATA_PACKAGING_DIR}/check.sh ${PROJECT_BINARY_DIR} ${step})
  set_tests_properties(packaging.${step} PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
