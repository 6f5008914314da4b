# Sourced by the shell tests that run a step as an ordinary user: skipped
# (code 77) unless run as root. $work is a temporary folder that goes with the
# test, made in the first place that user (nobody) can pass through: the
# temporary folder, else /tmp, /var/tmp or /dev/shm. It is removed at the
# test's end, which fails where anything stays, and by a watcher once the test
# is gone, however it ended.
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root to run a step as an ordinary user"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/remove_at_end.sh"
work=
for place in "${TMPDIR:-/tmp}" /tmp /var/tmp /dev/shm; do
  if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$place" 2>/dev/null &&
     work=$(mktemp -d -p "$place" "rb-${RB_STEP_TAG:+$RB_STEP_TAG-}XXXXXX"); then
    break
  fi
done
if [ -z "$work" ]; then
  echo "no folder of this machine is reached by another user"
  [ -n "${CI:-}" ] && exit 1
  exit 77
fi
remove_at_end "$work"
