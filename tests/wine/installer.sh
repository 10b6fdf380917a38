#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts the program into
# Program Files with its Start-menu shortcut and its entry in the list of
# programs; the installed program starts; a silent uninstall takes all of
# it away again.
#
# Needs, besides what the Wine end-to-end cases need: INSTALLER (the setup
# .exe that cpack made).
: "${INSTALLER:?}"
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"

drive_c="$WINE_PREFIX/drive_c"
installed="$drive_c/Program Files/lemniskata"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\lemniskata'

# The entry as a .reg file, which keeps the Czech letters (reg query prints in
# the console's code page).
registered() {
  rm -f "$WORK/entry.reg"
  wine_run reg export "$uninstall_key" 'C:\\lemniskata-entry.reg' /y >/dev/null 2>&1 &&
    iconv -f UTF-16 -t UTF-8 "$drive_c/lemniskata-entry.reg" >"$WORK/reg.txt" 2>/dev/null
}
not_registered() { ! registered; }
shortcut() { find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" -name 'Bernoulliova lemniskáta.lnk' 2>/dev/null | grep -q .; }
no_shortcut() { ! shortcut; }
gone() { [ ! -e "$installed" ]; }

# The display first: Wine's services, started with the first Wine call,
# stay on the display they found.
start_display

# Whatever an earlier run left.
rm -rf "$installed"

wine_run "$INSTALLER" /S >"$WORK/install.log" 2>&1 || fail "the silent install ended with $?"
[ -f "$installed/lemniskata.exe" ] || fail "no lemniskata.exe in Program Files"
x86_64-w64-mingw32-nm "$installed/lemniskata.exe" 2>&1 | grep -q 'no symbols' || fail "the installed program is not stripped"
shortcut || fail "no Start-menu shortcut 'Bernoulliova lemniskáta'"
registered || fail "no entry in the list of programs"
grep -q '"DisplayName"="Bernoulliova lemniskáta"' "$WORK/reg.txt" || fail "the list of programs names it: $(cat "$WORK/reg.txt")"
grep -q '"UninstallString"=.*Uninstall.exe' "$WORK/reg.txt" || fail "no uninstaller registered: $(cat "$WORK/reg.txt")"

# The installed program starts and shows its window.
PROGRAM="$installed/lemniskata.exe" start_program
program_running || fail "the installed program did not keep running"
wine_run taskkill /f /im lemniskata.exe >/dev/null 2>&1 || fail "taskkill could not end the installed program"
wait_until 30 "the installed program's window to go" window_gone '^Bernoulliova lemnisk'

# The uninstaller copies itself away and returns at once; what it removes
# goes in its own time.
wine_run "$installed/Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the silent uninstall ended with $?"
wait_until 60 "the program's folder to go" gone
wait_until 30 "the entry in the list of programs to go" not_registered
wait_until 30 "the Start-menu shortcut to go" no_shortcut
echo "installed, started and uninstalled"
