#!/usr/bin/env bash
# Where the program cannot open its window it says what is missing in one or
# two lines on stderr, each starting with "lemniskata:", and ends with exit
# code 1, without aborting: no display at all (neither DISPLAY nor
# WAYLAND_DISPLAY), a window system that does not exist (QT_QPA_PLATFORM),
# and an X server with 256 colours (8 bits per pixel), which Qt cannot draw on.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"

ulimit -c 0   # an abort must not leave a core file behind

# start_failing WHAT WORD [VAR=VALUE...]: the program, started in that
# environment, ends within 10 s with exit code 1 and says, in one or two
# lines of its own, what is missing (the lines mention WORD).
start_failing() {
  local what=$1 word=$2
  shift 2
  env "$@" "$PROGRAM" >"$WORK/program.log" 2>&1 &
  APP_PID=$!
  STARTED+=("$APP_PID")
  local rc=0
  wait_until 10 "the program to end ($what)" program_ended
  wait "$APP_PID" || rc=$?
  local said
  said=$(cat "$WORK/program.log")
  [ "$rc" -eq 1 ] || fail "$what: exit code $rc, expected 1; stderr:"$'\n'"$said"
  local lines
  lines=$(wc -l <"$WORK/program.log")
  [ "$lines" -ge 1 ] && [ "$lines" -le 2 ] || fail "$what: $lines lines on stderr, expected one or two:"$'\n'"$said"
  ! grep -qv '^lemniskata: ' "$WORK/program.log" || fail "$what: a line not of the program's own:"$'\n'"$said"
  grep -qF "$word" "$WORK/program.log" || fail "$what: nothing about '$word' in:"$'\n'"$said"
}

start_failing "no display" DISPLAY -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
start_failing "an unknown window system" nosuchsystem QT_QPA_PLATFORM=nosuchsystem

start_display_sized 1280x1024x8
start_failing "an 8-bit display" "8 bits" DISPLAY="$DISPLAY"
