#!/usr/bin/env bash
# Builds Rebaptor and starts it; paths given are opened with it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# Told before the build, which takes minutes, rather than after it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it under a virtual X server with" >&2
  echo "  xvfb-run -a -s '-screen 0 1920x1080x24' bash tools/run.sh" >&2
  exit 1
fi
bash "$here/tools/build.sh" -DREBAPTOR_TESTS=OFF
build=${BUILD_DIR:-$here/build}
exec "$build/bin/Rebaptor" "$@"
