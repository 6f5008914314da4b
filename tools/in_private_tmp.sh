#!/usr/bin/env bash
# Runs a command with TMPDIR set to a new private folder (mode 0700), then
# fails when the command left anything there: what a run makes in the
# temporary folder is its own to remove. The toolkit's runtime-<user> folder
# may stay. The folder goes afterwards in every case.
#   in_private_tmp.sh COMMAND [ARGUMENTS...]
set -uo pipefail
tmp=$(mktemp -d) || exit 1
chmod 700 "$tmp"
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' HUP INT TERM
TMPDIR=$tmp "$@"
rc=$?
left=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name "runtime-$(id -un)" -printf '  %f\n')
if [ -n "$left" ]; then
  echo "Left in the temporary folder by: $*" >&2
  echo "$left" >&2
  [ $rc -ne 0 ] || rc=1
fi
exit $rc
