#!/usr/bin/env bash
# The check CI runs the suite under: a command that leaves anything in its
# private temporary folder fails, even where it succeeded, and names what it
# left; one that leaves nothing, or only the toolkit's runtime folder, passes;
# the folder goes either way.
set -uo pipefail
check=$(dirname "$0")/../../tools/in_private_tmp.sh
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
echo "a leftover fails the check and is named; the folder is private and goes"
