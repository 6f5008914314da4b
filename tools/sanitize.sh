#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ (or $SANITIZE_DIR) and runs them, offscreen. Any finding
# fails its test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_DIR:-$here/build-sanitize}
# Warnings are the plain build's gate: the sanitizers make the compiler see false ones.
BUILD_DIR="$build" bash "$here/tools/build.sh" -DREBAPTOR_TESTS=ON -DREBAPTOR_SANITIZE=ON -DREBAPTOR_WERROR=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
python3 "$here/tools/ctest.py" --output-on-failure --parallel "${RB_JOBS:-$(nproc)}" --timeout 900
