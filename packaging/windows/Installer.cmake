# The Windows installer, built in the Windows build with `cpack -G NSIS`:
# lemniskata-<version>-setup.exe shows the licence, puts the program and its
# licence into Program Files, adds a Start-menu shortcut "Bernoulliova
# lemniskáta", registers its uninstaller in the system's list of programs,
# and runs silently with /S. Uninstalling takes all of it away again. Neither
# goes on while the program runs from the installation folder
# (RunningProgram.nsh).

# The licence as a Windows user reads it in Notepad, beside the program: the
# MIT text of packaging/copyright with its copyright line, with CRLF line
# ends.
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright copyright)
string(REGEX MATCH "\nCopyright: ([^\n]*)" _ "${copyright}")
set(licence_holder "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nLicense: MIT\n( .*)$" _ "${copyright}")
set(licence_terms "${CMAKE_MATCH_1}")
if(NOT licence_holder OR NOT licence_terms)
  message(FATAL_ERROR "packaging/copyright: no copyright line or no MIT licence text")
endif()
# A line " ." stands for an empty one, and every other line is indented by one.
string(REGEX REPLACE "\n [.]\n" "\n\n" licence_terms "\n${licence_terms}")
string(REGEX REPLACE "\n " "\n" licence_terms "${licence_terms}")
string(STRIP "${licence_terms}" licence_terms)
set(licence_text "MIT License\n\nCopyright (c) ${licence_holder}\n\n${licence_terms}\n")
set(licence_file ${PROJECT_BINARY_DIR}/LICENSE.txt)
file(CONFIGURE OUTPUT ${licence_file} CONTENT "${licence_text}" @ONLY NEWLINE_STYLE CRLF)
# The wizard's licence page wraps the text to its own width: there each
# paragraph is one line, or its lines, cut at 72 columns, would be cut again.
string(ASCII 1 paragraph_break)
string(REPLACE "\n\n" "${paragraph_break}" licence_page_text "${licence_text}")
string(REPLACE "\n" " " licence_page_text "${licence_page_text}")
string(REPLACE "${paragraph_break}" "\n\n" licence_page_text "${licence_page_text}")
string(STRIP "${licence_page_text}" licence_page_text)
set(licence_page_file ${PROJECT_BINARY_DIR}/licence-page.txt)
file(CONFIGURE OUTPUT ${licence_page_file} CONTENT "${licence_page_text}\n" @ONLY NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright)

get_filename_component(licence_name ${licence_file} NAME)
install(TARGETS lemniskata RUNTIME DESTINATION .)
install(FILES ${licence_file} DESTINATION .)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME lemniskata)
set(CPACK_PACKAGE_VENDOR lemniskata)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bernoulliova lemniskáta: bod, který opisuje lemniskátu")
set(CPACK_PACKAGE_FILE_NAME lemniskata-${PROJECT_VERSION}-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY lemniskata)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY lemniskata)
set(CPACK_PACKAGE_EXECUTABLES "lemniskata" "Bernoulliova lemniskáta")
# The program lies in the installation folder itself, not in bin\, where the
# shortcut would look by default.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_RESOURCE_FILE_LICENSE ${licence_page_file})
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
# Then the check for a running program (RunningProgram.nsh), given the
# program's file and the installed files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
  !define LEMNISKATA_PROGRAM \"lemniskata.exe\"
  !define LEMNISKATA_FILES \"lemniskata.exe|${licence_name}\"
  !include \"${CMAKE_CURRENT_LIST_DIR}/RunningProgram.nsh\"")
# Before the files are written, the program must not run from there.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "Call LemniskataMustNotRun")
set(CPACK_STRIP_FILES ON)
# The installation folder is remembered under Software\lemniskata\lemniskata.
# CPack's uninstaller removes that key, but not the vendor's key above it:
# both go here, before CPack's own commands, which read neither.
# The program's files go first, and only once they are gone the rest: a
# program that runs, or a file that stays, stops the uninstall with its
# entry in the list of programs kept (RunningProgram.nsh).
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "Call un.LemniskataRemoveFiles
  Call un.LemniskataRemoveCopyLater
  DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
# The values reach the NSIS script as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
