#!/usr/bin/env bash
# The check CI runs the suite under: a command that leaves anything in its
# private temporary folder fails, even where it succeeded, and names what it
# left; one that leaves nothing, or only the toolkit's runtime folder, passes;
# the folder goes either way, without reaching through a mount left there.
# A test's folder where other users reach goes however the test ends, and one
# left there fails the check.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
check=$here/tools/in_private_tmp.sh
fail() { echo "FAIL: $*"; exit 1; }
out=$(bash "$check" bash -c 'echo "$TMPDIR"; mkdir "$TMPDIR/planted"' 2>&1) && fail "a leftover passed: $out"
grep -q "^  planted$" <<<"$out" || fail "the leftover was not named: $out"
tmp=$(head -n1 <<<"$out")
[ ! -e "$tmp" ] || fail "the folder $tmp stayed"
out=$(bash "$check" bash -c 'echo "$TMPDIR"; stat -c %a "$TMPDIR"; mkdir "$TMPDIR/runtime-$(id -un)"' 2>&1) ||
  fail "the toolkit's runtime folder failed the check: $out"
[ "$(sed -n 2p <<<"$out")" = 700 ] || fail "the folder is not private: $out"
[ ! -e "$(head -n1 <<<"$out")" ] || fail "the folder stayed"
bash "$check" false 2>/dev/null && fail "a failing command passed"
# One of the tests' folders left in /tmp, and another run's beside it.
out=$(bash "$check" bash -c 'mktemp -d "/tmp/rb-$RB_STEP_TAG-XXXXXX"' 2>&1) && fail "a folder left in /tmp passed: $out"
made=$(head -n1 <<<"$out")
rmdir "$made"
grep -qx "  $made" <<<"$out" || fail "the folder left in /tmp was not named: $out"
other=$(mktemp -d /tmp/rb-other-XXXXXX)
out=$(bash "$check" bash -c 'mkdir "/tmp/rb-$RB_STEP_TAG-gone" && rmdir "/tmp/rb-$RB_STEP_TAG-gone"' 2>&1)
rc=$?
rmdir "$other"
[ $rc -eq 0 ] || fail "another run's folder failed this one: $out"
echo "a leftover fails the check and is named; the folder is private and goes"

[ "$(id -u)" -eq 0 ] || exit 0
# A step that ends with an outside folder still bound in its temporary
# folder: what the outside folder holds stays.
outside=$(mktemp -d)
echo theirs >"$outside/kept"
out=$(bash "$check" bash -c 'mkdir "$TMPDIR/m" && mount --bind "$1" "$TMPDIR/m" && echo "$TMPDIR"' _ "$outside" 2>&1)
rc=$?
left=$(head -n1 <<<"$out")
umount "$left/m" 2>/dev/null
[ "$(cat "$outside/kept" 2>/dev/null)" = theirs ] || fail "the removal reached through the mount: $out"
rm -f "$outside/kept" && rmdir "$outside"
[ $rc -ne 0 ] && grep -q "^  m$" <<<"$out" || fail "the mount left behind passed or was not named: $out"
[ ! -e "$left" ] || fail "the folder $left stayed"
# A shell test killed outright: its folder where other users reach goes all the same.
out=$(TMPDIR=/tmp bash -c '. "$1"; echo "$work"; kill -KILL $$' _ "$here/tests/support/as_root.sh")
work=$(tail -n1 <<<"$out")
[ -n "$work" ] || fail "no folder was made: $out"
for _ in $(seq 1 50); do [ -e "$work" ] || break; sleep 0.2; done
[ ! -e "$work" ] || fail "the killed test's folder $work stayed"
echo "a mount left in the folder is not reached through; a killed test's folder goes"
