#!/usr/bin/env bash
# on_xvfb.sh COMMAND...: runs COMMAND on a private Xvfb of its own, under
# the xcb platform, and ends the server by its pid afterwards. The desktop's
# theme comes from the caller's environment (QT_QPA_PLATFORMTHEME,
# XDG_CURRENT_DESKTOP, KDE_SESSION_VERSION).
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-xvfb.XXXXXX")
server=
finish() {
  local rc=$?
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
exec {fd}>&-
# Xvfb writes its display number, then a newline, once it takes clients.
deadline=$(($(date +%s) + 30))
until grep -q '^[0-9]\+$' "$work/display"; do
  if [ "$(date +%s)" -ge "$deadline" ] || ! kill -0 "$server" 2>/dev/null; then
    cat "$work/xvfb.log" >&2
    echo "on_xvfb.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
"$@"
