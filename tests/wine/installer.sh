#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it: the wizard's licence
# page shows the program's licence, each paragraph wrapped by the page; a
# silent install puts the program into Program Files with its Start-menu
# shortcut and its entry in the list of programs; the shortcut starts the
# installed program. Uninstalling while the program runs: the wizard asks to
# close it (Retry, Cancel) and removes nothing until it is closed; a silent
# uninstall asks the program to close, as its close box does, fails with
# everything kept where the user answers No, and goes on where the user
# answers Yes. In the end the registry and the files are as they were before,
# and the next start of Windows leaves nothing of the uninstaller behind.
#
# Needs, besides what the Wine end-to-end cases need: INSTALLER (the setup
# .exe that cpack made), LICENCE (the licence file it installs) and
# INSTALLER_PROBE (InstallerProbe.exe).
: "${INSTALLER:?}" "${LICENCE:?}" "${INSTALLER_PROBE:?}"
# shellcheck source=../e2e/session.sh
source "$(dirname "$0")/../e2e/session.sh"

drive_c="$WINE_PREFIX/drive_c"
installed="$drive_c/Program Files/lemniskata"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\lemniskata'
setup_caption='Bernoulliova lemniskáta'   # the start of the wizard's caption, and of its questions'
uninstall_caption="$setup_caption Uninstall"
main_window='^Bernoulliova lemnisk[^ ]*$'   # the program's window, for xdotool
installer_probe() { wine_run "$INSTALLER_PROBE" "$@"; }

# The entry as a .reg file, which keeps the Czech letters (reg query prints in
# the console's code page).
registered() {
  rm -f "$drive_c/lemniskata-entry.reg"
  wine_run reg export "$uninstall_key" 'C:\\lemniskata-entry.reg' /y >/dev/null 2>&1 &&
    iconv -f UTF-16 -t UTF-8 "$drive_c/lemniskata-entry.reg" >"$WORK/reg.txt" 2>/dev/null
}
not_registered() { ! registered; }
shortcut() { find "$start_menu" -name 'Bernoulliova lemniskáta.lnk' 2>/dev/null | grep -q .; }
no_shortcut() { ! shortcut; }
gone() { [ ! -e "$installed" ]; }

# The files Windows is to delete at its next start (empty renames among its
# pending file operations), as paths relative to drive C:, as find prints them.
session_manager='HKLM\System\CurrentControlSet\Control\Session Manager'
pending_deletions() {
  { wine_run reg query "$session_manager" /v PendingFileRenameOperations 2>/dev/null || true; } | tr -d '\r' |
    sed -n 's/^ *PendingFileRenameOperations *REG_MULTI_SZ *//p' |
    awk '{ n = split($0, part, /\\0/); for (i = 1; i < n; i += 2) if (part[i + 1] == "") print part[i] }' |
    sed -n 's/^\\??\\C:\\/.\//p' | tr '\\' /
  return 0
}

# snapshot NAME: the machine's and the user's software keys, and every file
# and folder of drive C:, into $WORK/NAME.*, but the .reg files this test
# writes.
snapshot() {
  local hive
  # Both at once: each export is a Wine process of its own.
  wine_run reg export 'HKLM\Software' 'C:\lemniskata-HKLM.reg' /y >/dev/null 2>&1 &
  local machine=$!
  wine_run reg export 'HKCU\Software' 'C:\lemniskata-HKCU.reg' /y >/dev/null 2>&1 ||
    fail "reg export HKCU\\Software failed"
  wait "$machine" || fail "reg export HKLM\\Software failed"
  for hive in HKLM HKCU; do
    iconv -f UTF-16 -t UTF-8 "$drive_c/lemniskata-$hive.reg" >"$WORK/$1.$hive.reg"
    rm -f "$drive_c/lemniskata-$hive.reg"
  done
  (cd "$drive_c" && find . -path ./lemniskata-\*.reg -prune -o -print | LC_ALL=C sort) >"$WORK/$1.files"
}

# The display first: Wine's services, started with the first Wine call,
# stay on the display they found.
start_display
# A program started from the shortcut is not the case's child: should the
# case fail, it is ended here, before the next case looks for its window.
trap 'rc=$?; set +e; wine_run taskkill /f /im lemniskata.exe >/dev/null 2>&1; (exit $rc); finish' EXIT

# Whatever an earlier run that failed left.
rm -rf "$installed" "$drive_c"/lemniskata-*.reg "$start_menu/Bernoulliova lemniskáta"
for key in 'HKLM\Software\lemniskata' "$uninstall_key"; do
  wine_run reg delete "$key" /f >/dev/null 2>&1 || true
done
temp="$drive_c/users/$(id -un)/Temp"
rm -rf "$temp"/ns*.tmp "$temp"/~nsu*.tmp

snapshot before

# The wizard, up to its licence page, and cancelled there.
wizard_page() { installer_probe texts "$setup_caption" 2>/dev/null | tr -d '\r' >"$WORK/page" && grep -q "$1" "$WORK/page"; }
wine_run "$INSTALLER" >"$WORK/wizard.log" 2>&1 &
wizard=$!
STARTED+=("$wizard")
wait_until 60 "the wizard's welcome page" wizard_page '^Button: &Next >$'
installer_probe click "$setup_caption" '&Next >' || fail "no 'Next >' on the welcome page: $(cat "$WORK/page")"
wait_until 30 "the licence page" wizard_page '^Button: I &Agree$'
installer_probe text "$setup_caption" RichEdit20W >"$WORK/licence-shown" ||
  fail "no licence text on the licence page: $(cat "$WORK/page")"
# The page shows the file's paragraphs, each as one line for the page to
# wrap, whatever line ends its control reports.
tr -d '\r' <"$LICENCE" | awk 'BEGIN { RS = ""; ORS = "\n\n" } { gsub(/\n/, " "); print }' |
  sed -e '$d' >"$WORK/licence-expected"
tr -d '\r' <"$WORK/licence-shown" | sed -e '$a\' >"$WORK/licence-got"
diff -u "$WORK/licence-expected" "$WORK/licence-got" >&2 || fail "the licence page does not show the licence"
grep -q 'Permission is hereby granted' "$WORK/licence-got" || fail "the licence shown is not the MIT licence"
installer_probe click "$setup_caption" 'Cancel' || fail "no 'Cancel' on the licence page"
wait_until 30 "the question whether to quit the wizard" wizard_page '^Button: &Yes$'
installer_probe click "$setup_caption" '&Yes' || fail "no 'Yes' to quit the wizard"
wizard_ended() { ! kill -0 "$wizard" 2>/dev/null; }
wait_until 30 "the wizard to end" wizard_ended

wine_run "$INSTALLER" /S >"$WORK/install.log" 2>&1 || fail "the silent install ended with $?"
[ -f "$installed/lemniskata.exe" ] || fail "no lemniskata.exe in Program Files"
x86_64-w64-mingw32-nm "$installed/lemniskata.exe" 2>&1 | grep -q 'no symbols' || fail "the installed program is not stripped"
cmp -s "$LICENCE" "$installed/LICENSE.txt" || fail "no licence beside the installed program"
shortcut || fail "no Start-menu shortcut 'Bernoulliova lemniskáta'"
registered || fail "no entry in the list of programs"
grep -q '"DisplayName"="Bernoulliova lemniskáta"' "$WORK/reg.txt" || fail "the list of programs names it: $(cat "$WORK/reg.txt")"
grep -q '"UninstallString"=.*Uninstall.exe' "$WORK/reg.txt" || fail "no uninstaller registered: $(cat "$WORK/reg.txt")"

# The Start-menu shortcut starts the installed program, as a click on it
# does, and the program shows its window.
link=$(find "$start_menu" -name 'Bernoulliova lemniskáta.lnk' | head -n 1)
WINE_RUN_TIMEOUT=30 wine_run start /unix "$link" >"$WORK/start.log" 2>&1 || fail "the shortcut did not start: $(cat "$WORK/start.log")"
wait_until 30 "the main window, started from the shortcut" window_shown '^Bernoulliova lemnisk'
owner=$(installer_probe program 'Bernoulliova lemniskáta' | tr -d '\r')
[ "$owner" = 'C:\Program Files\lemniskata\lemniskata.exe' ] || fail "the shortcut started '$owner'"

# The uninstall in the wizard while the program runs: it asks to close the
# program and removes nothing meanwhile.
uninstall_page() {
  installer_probe texts "$uninstall_caption" 2>/dev/null | tr -d '\r' >"$WORK/page" && grep -q "$1" "$WORK/page"
}
wine_run "$installed/Uninstall.exe" >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller ended with $?"
wait_until 60 "the uninstaller's confirmation page" uninstall_page '^Button: &Uninstall$'
installer_probe click "$uninstall_caption" '&Uninstall' || fail "no 'Uninstall' on the confirmation page"
wait_until 30 "the question to close the program" uninstall_page '^Button: &Retry$'
grep -q '^Button: Cancel$' "$WORK/page" || fail "the question has no Cancel: $(cat "$WORK/page")"
grep -q 'is running. Close it' "$WORK/page" || fail "the question does not ask to close the program: $(cat "$WORK/page")"
[ -f "$installed/lemniskata.exe" ] || fail "the program's file went while the program runs"
registered || fail "the entry in the list of programs went while the program runs"

# The user closes the program with its close box and Yes, and chooses Retry.
# (A click into the program's window goes to activating it while the
# wizard's question is in front.)
window_probe close "$MAIN_CAPTION" || fail "no window '$MAIN_CAPTION' to close"
expect_box Confirm
keys y
wait_until 30 "the program's window to go" window_gone "$main_window"
installer_probe click "$uninstall_caption" '&Retry' || fail "no 'Retry' in the question"
wait_until 60 "the end of the uninstall" uninstall_page '^Button: &Close$'
grep -q 'Uninstallation Complete' "$WORK/page" || fail "the wizard does not say it is complete: $(cat "$WORK/page")"
installer_probe click "$uninstall_caption" '&Close' || fail "no 'Close' at the end of the uninstall"
wait_until 30 "the program's folder to go" gone
not_registered || fail "the entry in the list of programs stayed"
no_shortcut || fail "the Start-menu shortcut stayed"

# Silently, installed again and the program running: the uninstaller asks
# the program to close, and the program asks its question.
wine_run "$INSTALLER" /S >"$WORK/install.log" 2>&1 || fail "the second silent install ended with $?"
WINE_RUN_TIMEOUT=3600 setsid "$WINE_RUN" "$WINE_PREFIX" "$installed/lemniskata.exe" >"$WORK/program.log" 2>&1 &
STARTED+=($!)
wait_until 30 "the installed program's window" window_shown "$main_window"
# Answered No: the program and everything installed stay, and the uninstall
# fails. It runs in place here (_?=, no copy of itself), so that its exit code
# can be read.
installer_probe run '"C:\Program Files\lemniskata\Uninstall.exe" /S _?=C:\Program Files\lemniskata' \
  >"$WORK/refused.log" 2>&1 &
refused=$!
wait_until 30 "the program's question, asked by a silent uninstall" window_shown '^Confirm$'
installer_probe click Confirm '&No' || fail "no 'No' in the program's question"
wait "$refused" || fail "InstallerProbe run failed: $(cat "$WORK/refused.log")"
grep -q '^exit code: [1-9]' "$WORK/refused.log" ||
  fail "the silent uninstall answered No reports $(tr -d '\r' <"$WORK/refused.log")"
window_shown "$main_window" || fail "the program ended although its question was answered No"
[ -f "$installed/lemniskata.exe" ] && [ -f "$installed/Uninstall.exe" ] ||
  fail "the silent uninstall answered No removed files: $(ls "$installed" 2>&1)"
registered || fail "the silent uninstall answered No removed the entry in the list of programs"
# Answered Yes: the program ends, and the uninstall goes on as usual (from a
# copy of itself, which returns at once).
wine_run "$installed/Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the silent uninstall ended with $?"
wait_until 30 "the program's question, asked by a silent uninstall" window_shown '^Confirm$'
installer_probe click Confirm '&Yes' || fail "no 'Yes' in the program's question"
wait_until 30 "the program's window to go" window_gone "$main_window"
wait_until 60 "the program's folder to go" gone
wait_until 30 "the entry in the list of programs to go" not_registered
wait_until 30 "the Start-menu shortcut to go" no_shortcut

# Nothing is left: the registry and drive C: are as they were. The
# uninstaller runs from a copy of itself in the temporary folder, which
# cannot delete itself; Windows deletes it at the next start, as it is told
# to: that copy counts as gone.
unchanged() {
  snapshot after
  local hive
  for hive in HKLM HKCU; do
    diff "$WORK/before.$hive.reg" "$WORK/after.$hive.reg" >"$WORK/$hive.diff" || return 1
  done
  pending_deletions >"$WORK/pending"
  grep -vxF -f "$WORK/pending" "$WORK/after.files" >"$WORK/after.kept" || true
  diff "$WORK/before.files" "$WORK/after.kept" >"$WORK/files.diff"
}
# The uninstaller's copy in this prefix (Wine shows a Windows process by its
# command line).
uninstaller_copy_ended() {
  local pid
  for pid in $(pgrep -f 'nsu[0-9A-F]*\.tmp.Un\.exe'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINE_PREFIX" && return 1
  done
  return 0
}
wait_until 60 "the uninstaller's copy to end" uninstaller_copy_ended
deadline=$(($(date +%s%N) + 30 * 1000000000))
until unchanged; do
  if [ "$(date +%s%N)" -ge "$deadline" ]; then
    cat "$WORK/HKLM.diff" "$WORK/HKCU.diff" "$WORK/files.diff" 2>/dev/null >&2
    fail "the uninstall left these differences (< before, > after)"
  fi
  sleep 0.2
done

# The next start of Windows (wineboot -r) does the deletions it was asked
# for, in their order: nothing of the uninstallers' copies stays, nor is
# still to be deleted.
wine_run wineboot -r >/dev/null 2>&1 || fail "wineboot -r ended with $?"
[ -z "$(pending_deletions)" ] || fail "still to be deleted after the next start: $(pending_deletions)"
left=$(cd "$drive_c" && find "./users/$(id -un)/Temp" -name '~nsu*' 2>/dev/null)
[ -z "$left" ] || fail "the next start left the uninstaller's copies: $left"
rm -f "$drive_c/lemniskata-entry.reg"
echo "licence shown, installed, started from the Start menu, uninstalled while running after the question, and without a trace"
