#!/usr/bin/env bash
# Builds everything and runs every test, offscreen.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build.sh" -DREBAPTOR_TESTS=ON
build=${BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
python3 "$here/tools/ctest.py" --output-on-failure --parallel "$(nproc)" --timeout 600
