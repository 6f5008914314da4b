#!/usr/bin/env bash
# A test that needs a mount, run by an ordinary user who cannot mount: skipped
# on a desktop, failed on a CI machine (CI set), where a skip would hide that
# the machine never checked.
#   mount_skip.sh TEST_PROGRAM
set -uo pipefail
program=$1
filter=--gtest_filter=FileItemSafety.AFolderMetTwiceInACopyIsAnError
. "$(dirname "$0")/../support/as_root.sh"
chmod 1777 "$work"
# A copy the user reaches, wherever the build lies.
program=$(bash "$(dirname "$0")/../../tools/copy_for_user.sh" 65534 "$work/program" "$program") || exit 1
# What the program makes goes with $work: it leaves it there (RB_TEST_ROOT).
as_user() {
  env -i PATH="$PATH" HOME="$work" TMPDIR="$work" RB_TEST_ROOT="$work" QT_QPA_PLATFORM=offscreen "$@" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$program" "$filter" >"$work/out" 2>&1
}
as_user
rc=$?
if [ $rc -ne 0 ] || ! grep -q "SKIPPED" "$work/out"; then
  echo "without CI: ended with $rc, not a skip"; cat "$work/out"; exit 1
fi
as_user CI=true
rc=$?
if [ $rc -eq 0 ] || ! grep -q "CI is set" "$work/out"; then
  echo "with CI set: ended with $rc, not a failure that says why"; cat "$work/out"; exit 1
fi
echo "a mount test that cannot mount: skipped, and failed with CI set"
