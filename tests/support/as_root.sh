# Sourced by the shell tests that run a step as an ordinary user: skipped
# (code 77) unless run as root; $work is a temporary folder that goes with the
# test.
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root to run a step as an ordinary user"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
