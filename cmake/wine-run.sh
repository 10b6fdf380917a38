#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# With --boot in place of the program, only starts the prefix's Wine.
#
# The prefix is private to the build. The first call starts its wineserver
# and Wine's background services, detached and with their output thrown
# away: started by a program under test they would inherit its stdout, and
# whoever reads that pipe (ctest) would wait until they exit. The server stays
# until `wineserver -k` with the same WINEPREFIX. Every call has a deadline:
# WINE_RUN_TIMEOUT seconds, 120 unless set.
set -uo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=$(command -v wineserver)
mkdir -p "$prefix"

# `wineserver -p` exits 0 when it has started a server, and non-zero when one
# already runs for the prefix; only a new server needs the services booted.
# One caller at a time; the lock is flock's own, so that neither the server
# nor the services, which outlive this call, hold it.
#
# The prefix's settings, once: windows are not handed to a window manager
# (there is none: Wine would wait two seconds for it at each window that
# disappears), and a crash ends the program instead of opening a debugger.
flock -o -w 300 "$prefix.lock" bash -c '
    if setsid "$1" -p </dev/null >/dev/null 2>&1; then
        timeout 300 setsid "$2" wineboot -i </dev/null >/dev/null 2>&1
        if [ ! -e "$3/.lemniskata-settings" ]; then
            timeout 60 "$2" reg add "HKCU\Software\Wine\X11 Driver" /v Managed /d N /f &&
                timeout 60 "$2" reg add "HKCU\Software\Wine\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
                touch "$3/.lemniskata-settings"
        fi </dev/null >/dev/null 2>&1
    fi' boot "$server" "$wine" "$prefix"

[ "${1:-}" = --boot ] && exit 0
exec timeout -k 5 "${WINE_RUN_TIMEOUT:-120}" "$wine" "$@"
