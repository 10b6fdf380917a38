#!/usr/bin/env bash
# Runs a command with a private X server of its own: xvfb-run.sh COMMAND...
# The server is ended by its process id when the command is done.
set -uo pipefail
display_file=$(mktemp)
Xvfb -displayfd 9 -noreset -screen 0 1280x1024x24 -nolisten tcp 9>"$display_file" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  grep -q '^[0-9]\+$' "$display_file" && break
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$display_file")"
export DISPLAY
"$@"
