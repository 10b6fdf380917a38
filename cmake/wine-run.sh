#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# With --boot in place of the program, only starts the prefix's Wine; with
# --stop, ends it; --keep and --release are below.
#
# The prefix is private to the build. The first call starts its wineserver
# and Wine's background services, detached and with their output thrown
# away: started by a program under test they would inherit its stdout, and
# whoever reads that pipe (ctest) would wait until they exit. Wine's desktop
# process, which decides for every program whether there is a display at
# all, gets an X server of its own (Xvfb) for as long as the wineserver
# runs, and a program that keeps it alive there. A program that shows
# windows runs there too (--on-desktop, below): Wine's X11 driver takes some
# X windows of the desktop process for its own, such as the one that clips
# the pointer, which on another X server would name no window or someone
# else's. --screen prints the size of that X server's screen. Every call has
# a deadline: WINE_RUN_TIMEOUT seconds, 120 unless set.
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

# Large enough for the window at 150 %, about 1500 x 1010 with its frame.
screen=1600x1200
if [ "${1:-}" = --screen ]; then
    echo "$screen"
    exit 0
fi

if [ "${1:-}" = --stop ]; then
    "$server" -k 2>/dev/null
    for pids in "$prefix.keeper" "$prefix.xvfb"; do
        [ -s "$pids" ] && kill "$(cat "$pids")" 2>/dev/null
        rm -f "$pids"
    done
    exit 0
fi

# `wineserver -p` exits 0 when it has started a server, and non-zero when one
# already runs for the prefix; only a new server needs the services booted.
# One caller at a time; the lock is flock's own, so that neither the server
# nor the services, which outlive this call, hold it.
#
# The prefix's settings, once: windows are not handed to a window manager
# (there is none: Wine would wait two seconds for it at each window that
# disappears), and a crash ends the program instead of opening a debugger.
# shellcheck disable=SC2016  # expanded by the inner shell
flock -o -w 300 "$prefix.lock" bash -c '
    server=$1 wine=$2 prefix=$3 screen=$4
    setsid "$server" -p </dev/null >/dev/null 2>&1 || exit 0
    if [ -s "$prefix.xvfb" ]; then
        kill "$(cat "$prefix.xvfb")" 2>/dev/null
    fi
    display=$(mktemp)
    setsid Xvfb -displayfd 9 -noreset -screen 0 "${screen}x24" -nolisten tcp 9>"$display" </dev/null >/dev/null 2>&1 &
    echo $! >"$prefix.xvfb"
    for _ in $(seq 100); do grep -q "^[0-9]\+\$" "$display" && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$display")"
    echo "$DISPLAY" >"$prefix.display"
    rm -f "$display"
    timeout 300 setsid "$wine" wineboot -i </dev/null >/dev/null 2>&1
    if [ ! -e "$prefix/.lemniskata-settings" ]; then
        timeout 60 "$wine" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f &&
            timeout 60 "$wine" reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
            touch "$prefix/.lemniskata-settings"
    fi </dev/null >/dev/null 2>&1' boot "$server" "$wine" "$prefix" "$screen"

[ "${1:-}" = --boot ] && exit 0

# --on-desktop PROGRAM [ARGS...]: PROGRAM on the desktop's X server.
if [ "${1:-}" = --on-desktop ]; then
    shift
    DISPLAY=$(cat "$prefix.display")
    export DISPLAY
fi

# --keep PROGRAM [ARGS...]: starts PROGRAM on the session's X server, detached,
# unless it runs already. Wine ends its desktop process once no program uses
# it, and starting it again takes ten seconds; started by a program under
# test, it would also die with that test's X server. A program that stays
# (WindowProbe keep) keeps it.
# --release ends that program again.
if [ "${1:-}" = --release ]; then
    [ -s "$prefix.keeper" ] && kill "$(cat "$prefix.keeper")" 2>/dev/null
    rm -f "$prefix.keeper"
    exit 0
fi
if [ "${1:-}" = --keep ]; then
    shift
    [ -s "$prefix.keeper" ] && kill -0 "$(cat "$prefix.keeper")" 2>/dev/null && exit 0
    DISPLAY=$(cat "$prefix.display") setsid "$wine" "$@" </dev/null >/dev/null 2>&1 &
    echo $! >"$prefix.keeper"
    exit 0
fi
exec timeout -k 5 "${WINE_RUN_TIMEOUT:-120}" "$wine" "$@"
