#!/usr/bin/env bash
# The uninstall (tools/uninstall.sh) removes exactly what the install made,
# whatever bytes DESTDIR and the prefix hold, and what it cannot do safely is
# refused, removing nothing and ending non-zero. Every install goes under a
# stage of its own, whose tree is compared before and after; the build's own
# install record is never touched.
# Usage: uninstall_test.sh <build folder>
set -euo pipefail
unset DESTDIR
build=$(cd "$1" && pwd)
uninstall=$(cd "$(dirname "$0")/../../tools" && pwd)/uninstall.sh
. "$(dirname "$0")/../support/remove_at_end.sh"
stage=$(mktemp -d)
remove_at_end "$stage"
t=$stage/t
export RB_INSTALL_RECORD=$stage/record
mkdir "$t" "$RB_INSTALL_RECORD" "$stage/cwd"
# A relative path that the scripts wrongly kept would land here, inside the stage.
cd "$stage/cwd"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
snapshot() { (cd "$stage" && find t cwd record -printf '%p %M %s\n' | LC_ALL=C sort); }
# The build's own record, as a user's install there left it; the test's installs
# write CMake's manifest under another name (install_manifest_Unspecified.txt).
own_record() {
  find "$build" -maxdepth 2 -path "$build/install*" ! -name install_manifest_Unspecified.txt \
    -printf '%p %s %T@\n' | LC_ALL=C sort
}
own_before=$(own_record)
# inst DESTDIR PREFIX: its output in $stage/log.
inst() { DESTDIR=$1 cmake --install "$build" --component Unspecified --prefix "$2" >"$stage/log" 2>&1; }
# unin [DESTDIR]: without an argument, DESTDIR is not given. Its output in $stage/out.
unin() {
  if [ $# -gt 0 ]; then
    DESTDIR=$1 bash "$uninstall" "$build" >"$stage/out" 2>&1
  else
    bash "$uninstall" "$build" >"$stage/out" 2>&1
  fi
}
same() { # what before after
  [ "$2" = "$3" ] || fail "$1: $(diff <(echo "$2") <(echo "$3") | head -20)"
}

# Installed twice from one build into each destination, then uninstalled with
# the same DESTDIR: the tree is as before, the folders that were there before
# (empty, above the install) stay. The first case's outside/bin is what a
# reading that keeps only runs of ASCII would make of its folders.
cases=(
  "$t/paquet-été|$t/outside|$t/outside/bin|$t/paquet-été$t"
  "$t/semi;colon *|/usr/-x|$t/semi|$t/semi;colon */usr"
  "$t/tab/|/usr/local|$t/tab/usr|"
  "|$t/hélène/a;b/-c *|$t/hélène|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r dest prefix pre1 pre2 <<<"$c"
  mkdir -p "$pre1" ${pre2:+"$pre2"}
  before=$(snapshot)
  inst "$dest" "$prefix" && inst "$dest" "$prefix" || fail "install into [$dest$prefix]: $(cat "$stage/log")"
  [ -x "$dest$prefix/bin/Rebaptor" ] || fail "not installed: [$dest$prefix/bin/Rebaptor]"
  if [ -n "$dest" ]; then unin "$dest"; else unin; fi || fail "uninstall of [$dest$prefix] ended with $?: $(cat "$stage/out")"
  grep -q "Removed 33 files" "$stage/out" || fail "uninstall of [$dest$prefix] says: $(cat "$stage/out")"
  same "the uninstall of [$dest$prefix] did not put the tree back" "$before" "$(snapshot)"
done

# Refused at install time, with nothing put anywhere; the uninstall then
# removes nothing: not a relative DESTDIR from another folder (the user's file
# at that relative path stays), not what a newline in the prefix would name.
mkdir -p "$t/elsewhere/paquet/usr/bin" "$t/user/bin"
echo mine >"$t/elsewhere/paquet/usr/bin/Rebaptor"
echo mine >"$t/user/bin/Rebaptor"
before=$(snapshot)
! inst paquet /usr || fail "a relative DESTDIR was installed to"
grep -q "DESTDIR" "$stage/log" || fail "no word on the relative DESTDIR: $(cat "$stage/log")"
(cd "$t/elsewhere" && ! unin paquet) || fail "the uninstall with a relative DESTDIR ended with 0: $(cat "$stage/out")"
! inst "" "$t/nl"$'\n'"$t/user" || fail "a prefix with a newline was installed to"
grep -q "newline" "$stage/log" || fail "no word on the newline: $(cat "$stage/log")"
! unin || fail "the uninstall with nothing installed ended with 0: $(cat "$stage/out")"
same "refused installs changed the tree" "$before" "$(snapshot)"

# DESTDIR forgotten: the record's is used, and said; the same prefix outside
# it, which holds the user's own Rebaptor, is left alone. With two DESTDIRs
# recorded (installed at the same time), a forgotten or mistyped DESTDIR is
# refused, naming those recorded, and nothing is removed.
mkdir -p "$t/prefix/bin"
echo mine >"$t/prefix/bin/Rebaptor"
before=$(snapshot)
inst "$t/fg" "$t/prefix" || fail "install: $(cat "$stage/log")"
unin || fail "the uninstall without DESTDIR ended with $?: $(cat "$stage/out")"
grep -qF "DESTDIR=$t/fg" "$stage/out" || fail "the DESTDIR used is not said: $(cat "$stage/out")"
same "the uninstall without DESTDIR did not put the tree back" "$before" "$(snapshot)"
DESTDIR=$t/fg cmake --install "$build" --component Unspecified --prefix "$t/prefix" >/dev/null 2>&1 &
one=$!
DESTDIR=$t/fg2 cmake --install "$build" --component Unspecified --prefix "$t/prefix" >/dev/null 2>&1 &
two=$!
wait $one && wait $two || fail "installs at the same time"
installed=$(snapshot)
! unin || fail "the uninstall without DESTDIR, two recorded, ended with 0: $(cat "$stage/out")"
grep -qF "$t/fg2" "$stage/out" || fail "the recorded DESTDIRs are not named: $(cat "$stage/out")"
! unin "$t/fgx" || fail "the uninstall with a mistyped DESTDIR ended with 0: $(cat "$stage/out")"
grep -qF "$t/fg2" "$stage/out" || fail "the recorded DESTDIRs are not named: $(cat "$stage/out")"
same "a refused uninstall changed the tree" "$installed" "$(snapshot)"
unin "$t/fg" && unin "$t/fg2/" || fail "uninstall of one of two: $(cat "$stage/out")"
same "the uninstalls of two DESTDIRs did not put the tree back" "$before" "$(snapshot)"

# Files already gone: the folders still go, the count says so, and the end is not 0.
before=$(snapshot)
inst "$t/gone" /usr || fail "install: $(cat "$stage/log")"
find "$t/gone" ! -type d -delete
! unin "$t/gone" || fail "the uninstall that removed no file ended with 0: $(cat "$stage/out")"
grep -q "Removed 0 files.* 33 files were missing" "$stage/out" || fail "the count of missing files: $(cat "$stage/out")"
same "the uninstall of files gone did not put the tree back" "$before" "$(snapshot)"

same "the build's own install record changed" "$own_before" "$(own_record)"
[ "$failures" = 0 ] || exit 1
echo "uninstalled: each tree is as it was before its install; refused what could not be done safely"
