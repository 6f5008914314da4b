#!/usr/bin/env bash
# Removes folders that the scripts and the tests made, as the tests' own
# clean-up does: never through a link, never onto another file system, at
# any depth (tools/remove_tree.cpp says how). Built on first use into the
# build folder, and again when its sources change.
#   remove_tree.sh PATH...               removes them now
#   remove_tree.sh --after PID PATH...   once the process PID has ended
#   remove_tree.sh --build               only builds it
# What stays is named on standard error, and the command then ends with 1.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sources=("$here/tools/remove_tree.cpp" "$here/tests/support/RemoveTree.cpp" "$here/tests/support/RemoveTree.h")
sum=$(cat "${sources[@]}" | sha256sum) || exit 2
tool=$here/build/tools/remove_tree-${sum:0:16}
if [ ! -x "$tool" ]; then
  mkdir -p "$(dirname "$tool")" || exit 2
  # Built aside, then put in place whole: runs beside it may build it too.
  part=$(mktemp "$tool.XXXXXX") || exit 2
  if ! g++ -std=c++17 -O2 -Wall -Werror -I"$here/tests/support" -o "$part" "${sources[0]}" "${sources[1]}"; then
    rm -f -- "$part"
    exit 2
  fi
  mv -f -- "$part" "$tool"
fi
[ "${1:-}" != --build ] || exit 0
exec "$tool" "$@"
