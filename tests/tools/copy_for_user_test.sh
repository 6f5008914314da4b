#!/usr/bin/env bash
# A program built in a folder whose path holds a space, taking a library from
# that folder, which another user cannot enter: its copy for that user holds
# the library, and the launcher starts it as that user.
#   copy_for_user_test.sh
set -uo pipefail
. "$(dirname "$0")/../support/as_root.sh"
chmod 755 "$work"
build="$work/my build"
mkdir -p "$build/bin" "$build/lib"
chmod 700 "$build"
cp /usr/bin/ls "$build/bin/"
system_lib=$(ldd /usr/bin/ls | sed -n 's|^[[:space:]]*libselinux[^ ]* => \(/[^ ]*\) (0x.*|\1|p')
cp "$system_lib" "$build/lib/"
lib=$(basename "$system_lib")
export LD_LIBRARY_PATH="$build/lib"
# Read whole first: grep -q leaving early would end ldd with SIGPIPE, which
# pipefail takes for a failure.
deps=$(ldd "$build/bin/ls")
if ! grep -qF "$build/lib/$lib" <<<"$deps"; then
  echo "the program does not take its library from the build folder"; exit 1
fi
launcher=$(bash "$(dirname "$0")/../../tools/copy_for_user.sh" 65534 "$work/copy" "$build/bin/ls") || {
  echo "the copy failed"; exit 1
}
unset LD_LIBRARY_PATH
[ -f "$work/copy/lib/$lib" ] || { echo "the library from the build folder was not copied"; exit 1; }
if ! setpriv --reuid=65534 --regid=65534 --clear-groups "$launcher" -d / >/dev/null; then
  echo "the copy does not start as the other user"; exit 1
fi
echo "a program built under a path with a space is copied with its library and starts as the other user"
