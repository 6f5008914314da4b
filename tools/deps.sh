#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and .ci/run need, when missing.
# Every outside command they call comes from one of these (tools/commands.sh checks it).
set -euo pipefail
pkgs=(
  # build
  cmake ninja-build g++ ccache pkg-config qt6-base-dev qt6-multimedia-dev qt6-base-dev-tools
  libqt6opengl6-dev libgl-dev libboost-context-dev libssl-dev libgtest-dev libgmock-dev libxkbcommon-dev libxcb1-dev
  clang-format
  # the program at run time: French dialogs of Qt, fonts
  qt6-translations-l10n fonts-dejavu-core fonts-symbola
  # tests: virtual display and its tools, child processes, file systems, validators
  xvfb xauth x11-utils xdotool libxtst6 dbus-x11 imagemagick python3 openssl strace
  e2fsprogs exfatprogs exfat-fuse mount util-linux coreutils findutils procps bash
  desktop-file-utils appstream libglib2.0-bin libc-bin
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
