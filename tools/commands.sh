#!/usr/bin/env bash
# Fails unless every outside command that the build, the tests and .ci/run call
# resolves; run after tools/deps.sh, so a missing package is named at once.
set -euo pipefail
cmds=(cmake ninja g++ ccache clang-format xvfb-run Xvfb xauth xwininfo xdotool python3 openssl strace
      convert identify import mke2fs chattr mkfs.exfat mount.exfat-fuse debugfs mount umount losetup cp find timeout setpriv kill bash
      sha256sum ldd desktop-file-validate update-desktop-database gio appstreamcli)
missing=()
for c in "${cmds[@]}"; do
  command -v "$c" >/dev/null 2>&1 || missing+=("$c")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing commands (add their packages to tools/deps.sh): ${missing[*]}" >&2
  exit 1
fi
