#!/usr/bin/env bash
# Copies a built program into DEST for another user to run: where the build
# lies in a folder closed to that user (a clone under a private folder), the
# user can neither start it there nor load the libraries it takes from there.
# The files beside it (its sounds and pictures) and the libraries that user
# cannot read come along. Prints a launcher that runs the copy.
#   copy_for_user.sh UID DEST PROGRAM
set -euo pipefail
uid=$1 dest=$2 program=$3
mkdir -p "$dest/lib"
find "$(dirname "$program")" -maxdepth 1 -type f ! -perm -u=x -exec cp -t "$dest" {} +
cp "$program" "$dest/"
# "name => /path (0xaddress)": the path may hold blanks.
ldd "$program" | sed -n 's|^[[:space:]]*[^[:space:]]* => \(/.*\) (0x[0-9a-f]*)$|\1|p' | while IFS= read -r lib; do
  setpriv --reuid="$uid" --regid="$uid" --clear-groups test -r "$lib" || cp "$lib" "$dest/lib/"
done
launcher=$dest/run-$(basename "$program")
printf '#!/usr/bin/env bash\nLD_LIBRARY_PATH=%q exec %q "$@"\n' "$dest/lib" "$dest/$(basename "$program")" >"$launcher"
chmod -R a+rX "$dest"
chmod a+x "$launcher"
echo "$launcher"
