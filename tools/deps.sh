#!/usr/bin/env bash
# Installs the Debian 12 packages that the build and the tests need, when missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config qt6-base-dev qt6-multimedia-dev qt6-base-dev-tools
      libqt6opengl6-dev libgl-dev libboost-context-dev libssl-dev openssl libgtest-dev libgmock-dev
      xvfb xauth x11-utils libxtst6 python3 imagemagick dbus-x11 libxkbcommon-dev fonts-dejavu-core fonts-symbola clang-format)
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
