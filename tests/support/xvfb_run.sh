#!/usr/bin/env bash
# Runs a command under a virtual X server of its own (xvfb-run -a), whatever
# TMPDIR is: xvfb-run hands the server the path of the authority file it
# makes there unquoted, so that a blank in TMPDIR leaves no server. Its files
# then go to a private folder under /tmp, removed after, or by a watcher once
# this script is gone, however it ends; the command still gets the TMPDIR
# given.
#   xvfb_run.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENTS...]
set -uo pipefail
screen=$1
shift
given=${TMPDIR:-/tmp}
case $given in
  *[[:space:]]*)
    . "$(dirname "${BASH_SOURCE[0]}")/remove_at_end.sh"
    own=$(mktemp -d "/tmp/rb-${RB_STEP_TAG:+$RB_STEP_TAG-}XXXXXX") || exit 1
    remove_at_end "$own"
    TMPDIR=$own xvfb-run -a -s "-screen 0 $screen" env TMPDIR="$given" "$@"
    ;;
  *)
    exec xvfb-run -a -s "-screen 0 $screen" "$@"
    ;;
esac
