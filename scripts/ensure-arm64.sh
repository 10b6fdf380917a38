#!/usr/bin/env bash
# Readies an amd64 Debian host to cross-build the arm64 program and run it:
# Debian's arm64 architecture beside the host's (multiarch), the aarch64
# cross compiler, qemu's user-mode emulator, and the arm64 Qt 6 and
# GoogleTest. Installing these moves some amd64 packages to the same
# versions as their arm64 twins; apt does that itself. Does nothing when
# everything is there.
set -euo pipefail
cd "$(dirname "$0")"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Adding the arm64 architecture"
  $sudo dpkg --add-architecture arm64
fi
# Packages of a new architecture are missing, so this also reads the arm64
# package lists first (apt-get update).
./ensure-packages.sh g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libgtest-dev:arm64
