#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, checks what the desktop gets and
# starts the installed program under a virtual X server, from outside the build
# tree, with a file named on its command line: it must load its sounds from the
# installed data folder, open its window and take the file into its list.
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../support/remove_at_end.sh"
stage=$(mktemp -d)
remove_at_end "$stage"
root=$stage/root
# The installs here are recorded in the stage, never in the build's own record,
# and CMake's manifest of them is install_manifest_Unspecified.txt, so that a
# user's install from this build is still theirs to uninstall.
export RB_INSTALL_RECORD=$stage/record
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --component Unspecified --prefix /usr >/dev/null
share=$root/usr/share
for f in bin/Rebaptor share/applications/fr.vesmark.rebaptor.desktop \
         share/metainfo/fr.vesmark.rebaptor.metainfo.xml \
         share/rebaptor/Bop.wav share/rebaptor/Whit.wav share/rebaptor/Zoum.wav share/rebaptor/Bip.wav \
         share/rebaptor/Beep.wav share/rebaptor/IconApp_128.png share/rebaptor/IconApp_128@3x.png \
         share/rebaptor/Lumafor_Logo_Lm@2x.png share/rebaptor/Lumafor_Logo_Dm.png; do
  [ -s "$root/usr/$f" ] || fail "not installed: $f"
done
[ ! -e "$root/usr/bin/Bop.wav" ] || fail "sounds installed beside the program"
# The icon at each size menus, docks and window lists ask the theme for.
icon_sizes="16 24 32 48 64 128 256"
for px in $icon_sizes; do
  f=$share/icons/hicolor/${px}x$px/apps/fr.vesmark.rebaptor.png
  [ "$(identify -format %wx%h "$f" 2>/dev/null)" = "${px}x$px" ] || fail "no ${px}x$px icon in the theme"
done
desktop-file-validate "$share/applications/fr.vesmark.rebaptor.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/fr.vesmark.rebaptor.metainfo.xml" >/dev/null
grep -qx 'Exec=Rebaptor %F' "$share/applications/fr.vesmark.rebaptor.desktop" || fail "Exec"

# As a package installs it: the desktop database updated, the prefix first in
# the data folders. Rebaptor is offered in "Open with" but never becomes the
# program that opens folders, text or empty files. The installed program is on
# the PATH: GLib skips an entry whose program it cannot find.
update-desktop-database "$share/applications"
for type in inode/directory text/plain application/octet-stream application/x-zerosize; do
  default=$(env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$stage/home" XDG_DATA_HOME="$stage/home/data" \
    XDG_CONFIG_HOME="$stage/home/config" XDG_DATA_DIRS="$share:/usr/local/share:/usr/share" gio mime "$type")
  ! grep -q "fr.vesmark.rebaptor" <<<"$default" || fail "Rebaptor claims $type: $default"
done
# Dolphin's service menu and Nemo's action offer it instead, with one label.
menu=$share/kio/servicemenus/fr.vesmark.rebaptor.servicemenu.desktop
action=$share/nemo/actions/fr.vesmark.rebaptor.nemo_action
[ -x "$menu" ] || fail "the service menu is not executable: Dolphin would not show it"
# The validator knows applications only: the keys a service menu needs are
# all it may object to.
if desktop-file-validate "$menu" | grep -v 'but the type is "Service" while this key is only valid for type "Application"'; then
  fail "the service menu does not validate"
fi
# Nemo has no validator: the keys it needs, for any number of files and folders.
for key in '\[Nemo Action\]' 'Exec=Rebaptor %F' 'Selection=notnone' 'Extensions=any;'; do
  grep -qx "$key" "$action" || fail "the Nemo action lacks $key"
done
for f in "$menu" "$action"; do
  grep -qx 'Name=Renommer avec Rebaptor' "$f" || fail "label of $f"
done

# A user of its own; the program starts in / with nothing of the build around.
mkdir -p "$stage/home" "$stage/run" "$stage/docs"
chmod 700 "$stage/run"
doc=$stage/docs/Lettre.txt
echo bonjour >"$doc"
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
cat >"$stage/session.sh" <<'INNER'
set -u
stage=$1 doc=$2 tools=$3
cd /
strace -f -qq -e trace=openat,newfstatat,statx -o "$stage/trace" "$stage/root/usr/bin/Rebaptor" "$doc" \
  >"$stage/out" 2>&1 &
pid=$!
# The first run shows the About window, whose Ok is the default button, then
# its warning over the main window; Return answers each.
for _ in $(seq 1 150); do
  xdotool search --name 'propos de Rebaptor$' >/dev/null 2>&1 && break
  sleep 0.2
done
# The key goes to the window that has the focus, with no window named:
# xdotool would send its release to the window, gone by then, and the
# server would hold it down, repeating it into the box.
xdotool search --name 'propos de Rebaptor$' windowfocus --sync 2>/dev/null
xdotool key Return
# The box, which has the keyboard: a window of the program's beside the main
# one, once the About window is gone.
for _ in $(seq 1 150); do
  ! xdotool search --name 'propos de Rebaptor$' >/dev/null 2>&1 &&
    [ "$(xdotool search --onlyvisible --class '^Rebaptor$' 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.2
done
xdotool key Return
for _ in $(seq 1 100); do
  grep -q "Lettre.txt" "$stage/trace" 2>/dev/null && break
  sleep 0.2
done
# The main window, once shown at its size.
for _ in $(seq 1 100); do
  xwininfo -root -tree >"$stage/windows"
  grep -q "\"Rebaptor\": (\"Rebaptor\" \"Rebaptor\")  860x" "$stage/windows" && break
  sleep 0.2
done
# The main window's class and icon, as a dock reads them.
main=$(xdotool search --name '^Rebaptor$' 2>/dev/null | head -1)
xprop -id "$main" WM_CLASS >"$stage/class" 2>&1
xprop -len 4000000 -id "$main" _NET_WM_ICON 2>&1 | grep -o '^_NET_WM_ICON(CARDINAL) = \|Icon ([0-9]* x [0-9]*)' >"$stage/icon"
# No key left down: the server would repeat it into the windows after.
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import e2e
e2e.display_left_clean("the first start", e2e.open_display("the first start"))' "$tools" 2>"$stage/keys"
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
INNER
env -i PATH=/usr/bin:/bin HOME="$stage/home" XDG_DATA_HOME="$stage/home/data" \
  XDG_CONFIG_HOME="$stage/home/config" XDG_RUNTIME_DIR="$stage/run" \
  timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$stage/session.sh" "$stage" "$doc" "$tools"

[ ! -s "$stage/keys" ] || fail "$(cat "$stage/keys")"
grep -q "\"Rebaptor\": (\"Rebaptor\" \"Rebaptor\")  860x" "$stage/windows" || fail "no main window: $(cat "$stage/windows")"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$share/applications/fr.vesmark.rebaptor.desktop")
[ -n "$wmclass" ] && grep -q "^WM_CLASS(STRING) = \"[^\"]*\", \"$wmclass\"$" "$stage/class" ||
  fail "the window class is not the desktop entry's: $(cat "$stage/class")"
grep -q "^_NET_WM_ICON(CARDINAL) = " "$stage/icon" || fail "the main window has no icon: $(cat "$stage/icon")"
# Each size once, as a dock reads them.
for px in $icon_sizes; do
  [ "$(grep -cx "Icon ($px x $px)" "$stage/icon")" = 1 ] || fail "the window icon has not one ${px}x$px: $(cat "$stage/icon")"
done
[ -z "$(sort "$stage/icon" | uniq -d)" ] || fail "the window icon repeats a size: $(cat "$stage/icon")"
grep -qE "openat\(AT_FDCWD, \"$share/rebaptor/Beep.wav\", [^)]*\) = [0-9]" "$stage/trace" ||
  fail "the sound was not read from the installed data folder"
if grep -E '\.wav", [^)]*\) = [0-9]' "$stage/trace" | grep -v "\"$share/rebaptor/"; then
  fail "a sound read from elsewhere than the installed data folder"
fi
grep -qE "(newfstatat\(AT_FDCWD, \"$doc\", \{st_mode|statx\(AT_FDCWD, \"$doc\", [^{]*\{[^}]*stx_mode)=S_IFREG" "$stage/trace" ||
  fail "the named file was not examined"
echo "installed program started: window, sounds from $share/rebaptor, $doc examined"

# The uninstall puts the tree back as it was before the install: the staged
# install above, whose folder the install made, and another prefix, some of
# whose folders were there before, one holding a file of its own.
uninstall=$(cd "$(dirname "$0")/../../tools" && pwd)/uninstall.sh
snapshot() { (cd "$1" && find . -printf '%p %M %s\n' | LC_ALL=C sort); }
# What the desktop database made there is the package's to remove, as its
# removal script would.
rm -f "$share/applications/mimeinfo.cache"
DESTDIR=$root bash "$uninstall" "$build" >/dev/null
[ ! -e "$root" ] || fail "the uninstall left in the staged install: $(cd "$root" && find . | head)"
other=$stage/other
mkdir -p "$other/opt/rb/bin" "$other/opt/rb/share/applications"
echo theirs >"$other/opt/rb/share/applications/theirs.desktop"
before=$(snapshot "$other")
DESTDIR=$other cmake --install "$build" --component Unspecified --prefix /opt/rb >/dev/null
[ -x "$other/opt/rb/bin/Rebaptor" ] && [ -s "$other/opt/rb/share/rebaptor/Beep.wav" ] ||
  fail "not installed under another prefix"
DESTDIR=$other bash "$uninstall" "$build" >/dev/null
after=$(snapshot "$other")
[ "$after" = "$before" ] || fail "the uninstall did not put the tree back: $(diff <(echo "$before") <(echo "$after"))"
echo "uninstalled: the trees are as they were before the installs"
