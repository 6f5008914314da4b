#!/usr/bin/env bash
# Builds the test programs with ThreadSanitizer into build-tsan/ (or $TSAN_DIR)
# and runs the tests of the areas that have system threads beside the main
# one (the looks asked ahead, the sort's room made ready), offscreen. Any
# finding fails its test. Other tests: `ctest -R <regex>` there, with the same
# TSAN_OPTIONS.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TSAN_DIR:-$here/build-tsan}
# Qt is not built with the tool: its own threads (the painting's pool) hand
# memory over through code the tool does not see, so what they do reads as
# races. Calls from libraries built without it are left out; the program's
# threads never call into Qt. Some tests fork and start threads in the child.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1:die_after_fork=0${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
bash "$here/tools/deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREBAPTOR_TESTS=ON -DREBAPTOR_TSAN=ON \
  -DREBAPTOR_WERROR=OFF >/dev/null
cmake --build "$build" --parallel "${RB_JOBS:-$(nproc)}" --target test_platform test_engine test_mainwindow
cd "$build"
python3 "$here/tools/ctest.py" --output-on-failure --parallel "${RB_JOBS:-$(nproc)}" --timeout 900 \
  -R '^(LargeTables|LookAhead|ListRules|PassRun|PassStop|Pass|Passes|FileList|FileListStore|ListFixture|ListSafety|WorkerThread|WorkerThreadEnd)\.'
