# shellcheck shell=bash
# The end-to-end helper for the arm64 program under qemu: sourced at the end
# of tests/e2e/session.sh when E2E_PLATFORM_SESSION names this file, so that
# the Linux cases run unchanged against it. Under qemu's emulation the
# program starts and draws several times more slowly than natively, so every
# deadline of the cases is stretched (they wait for states, so a longer
# deadline only gives a slow run its time), and a start waits for the
# window's first paint, which can come well after the window is mapped.

eval "$(declare -f wait_until | sed '1s/^wait_until/native_wait_until/')"
wait_until() {
  local seconds=$1
  shift
  native_wait_until $((seconds * ${QEMU_SLOWDOWN:-6})) "$@"
}

eval "$(declare -f start_program | sed '1s/^start_program/native_start_program/')"
start_program() {
  native_start_program "$@"
  wait_until 20 "the caret in the empty t field" caret_alone "$EDIT1_X" "$EDIT1_Y"
}
