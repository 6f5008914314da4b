#!/usr/bin/env bash
# Runs one fuzz program on its corpus: tests/fuzz/run.sh <target> [libFuzzer options...]
# New inputs go to the corpus folder; a crash, leak or time-out leaves its
# reproducer in crashes/<target>/ to commit with the mend.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_DIR:-$here/../../build-fuzz}
t=$1
shift
mkdir -p "$here/corpus/$t" "$here/crashes/$t"
export QT_QPA_PLATFORM=offscreen
# The inputs become files: in memory, they cost no disc writes.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$here/../../tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/bin/fuzz_$t" -artifact_prefix="$here/crashes/$t/" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 "$@" "$here/corpus/$t"
