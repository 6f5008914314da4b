#!/usr/bin/env bash
# Removes what `cmake --install` put in place from a build folder (build/, the
# folder BUILD_DIR names, or the one given): the files of its last install
# (install_manifest.txt), then the folders its installs made
# (install_folders.txt) where they are left empty. A folder that was there
# before, or that now holds anything else, stays. Give it the DESTDIR the
# install was given, if any: the files are found under it.
#   uninstall.sh [BUILD_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BUILD_DIR:-$here/build}}
dest=${DESTDIR:-}
if [ ! -f "$build/install_manifest.txt" ]; then
  echo "Nothing was installed from $build (no install_manifest.txt there)." >&2
  exit 1
fi
rc=0
# The manifest's last line has no line end.
while IFS= read -r f || [ -n "$f" ]; do
  [ -z "$f" ] || rm -f -- "$dest$f" || rc=1
done <"$build/install_manifest.txt"
# The folders are noted where they lie, DESTDIR in front. A folder sorts after
# those above it: in reverse, each comes before its parent. Those gone are no
# longer noted.
folders=$build/install_folders.txt
if [ -f "$folders" ]; then
  LC_ALL=C sort -r "$folders" | while IFS= read -r d; do
    [ -z "$d" ] || [ ! -d "$d" ] || rmdir -- "$d" 2>/dev/null || true
  done
  while IFS= read -r d; do
    [ ! -d "$d" ] || printf '%s\n' "$d"
  done <"$folders" >"$folders.new"
  mv -- "$folders.new" "$folders"
fi
exit $rc
