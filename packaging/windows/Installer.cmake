# The Windows installer, built in the Windows build with `cpack -G NSIS`:
# lemniskata-<version>-setup.exe puts the program into Program Files, adds
# a Start-menu shortcut "Bernoulliova lemniskáta", registers its uninstaller
# in the system's list of programs, and runs silently with /S.
install(TARGETS lemniskata RUNTIME DESTINATION .)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME lemniskata)
set(CPACK_PACKAGE_VENDOR lemniskata)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bernoulliova lemniskáta: bod, který opisuje lemniskátu")
set(CPACK_PACKAGE_FILE_NAME lemniskata-${PROJECT_VERSION}-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY lemniskata)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY lemniskata)
set(CPACK_PACKAGE_EXECUTABLES "lemniskata" "Bernoulliova lemniskáta")
set(CPACK_NSIS_PACKAGE_NAME "Bernoulliova lemniskáta")
set(CPACK_NSIS_DISPLAY_NAME "Bernoulliova lemniskáta")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME lemniskata.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/lemniskata.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/lemniskata.ico)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for the 64-bit program: its stub runs where the program
# does, and Program Files and the registry are the 64-bit ones.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_STRIP_FILES ON)
include(CPack)
