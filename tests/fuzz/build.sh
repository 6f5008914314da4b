#!/usr/bin/env bash
# Builds the fuzz programs with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $FUZZ_DIR), apart from the
# main build. Run one with tests/fuzz/run.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_DIR:-$here/build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DREBAPTOR_TESTS=OFF -DREBAPTOR_SANITIZE=ON -DREBAPTOR_FUZZ=ON -DREBAPTOR_WERROR=OFF >/dev/null
cmake --build "$build" --parallel "${RB_JOBS:-$(nproc)}" --target fuzz_prefs fuzz_update fuzz_textreader fuzz_checksum fuzz_handover fuzz_names
