#!/usr/bin/env bash
# Runs a command with TMPDIR set to a new private folder (mode 0700), then
# fails when the command left anything there, or left one of its tests'
# folders in the places where other users reach them (/tmp, /var/tmp,
# /dev/shm): what a run makes is its own to remove, however its tests end.
# Those folders are named rb-$RB_STEP_TAG-*, so that another run beside this
# one is not taken for it. The toolkit's runtime-<user> folder may stay. The
# private folder goes afterwards in every case, through the tests' own
# removal.
#   in_private_tmp.sh COMMAND [ARGUMENTS...]
set -uo pipefail
remove=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/remove_tree.sh
bash "$remove" --build || exit 1
tmp=$(mktemp -d) || exit 1
chmod 700 "$tmp"
export RB_STEP_TAG=${tmp: -6}
shared() {
  find /tmp /var/tmp /dev/shm -mindepth 1 -maxdepth 1 -name "rb-$RB_STEP_TAG-*" -printf '%p\n' 2>/dev/null
}
trap 'bash "$remove" "$tmp"' EXIT
trap 'exit 1' HUP INT TERM
TMPDIR=$tmp "$@"
rc=$?
left=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name "runtime-$(id -un)" -printf '  %f\n')
if [ -n "$left" ]; then
  echo "Left in the temporary folder by: $*" >&2
  echo "$left" >&2
  [ $rc -ne 0 ] || rc=1
fi
# A test that was killed has its folders removed by a watcher once it is gone.
for _ in $(seq 1 50); do
  outside=$(shared)
  [ -n "$outside" ] || break
  sleep 0.2
done
if [ -n "$outside" ]; then
  echo "Left where other users reach by: $*" >&2
  sed 's/^/  /' <<<"$outside" >&2
  [ $rc -ne 0 ] || rc=1
fi
trap - EXIT
bash "$remove" "$tmp" || rc=1
exit $rc
