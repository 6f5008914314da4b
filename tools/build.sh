#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), with $RB_JOBS jobs (all cores unless set).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/deps.sh"
build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "${RB_JOBS:-$(nproc)}"
