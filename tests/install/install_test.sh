#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, checks what the desktop gets and
# starts the installed program under a virtual X server, from outside the build
# tree, with a file named on its command line: it must load its sounds from the
# installed data folder, open its window and take the file into its list.
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
for f in bin/Rebaptor share/applications/fr.vesmark.rebaptor.desktop \
         share/metainfo/fr.vesmark.rebaptor.metainfo.xml \
         share/icons/hicolor/128x128/apps/fr.vesmark.rebaptor.png \
         share/icons/hicolor/256x256/apps/fr.vesmark.rebaptor.png \
         share/rebaptor/Bop.wav share/rebaptor/Whit.wav share/rebaptor/Zoum.wav share/rebaptor/Bip.wav \
         share/rebaptor/Beep.wav share/rebaptor/IconApp_128.png share/rebaptor/IconApp_128@3x.png \
         share/rebaptor/Lumafor_Logo_Lm@2x.png share/rebaptor/Lumafor_Logo_Dm.png; do
  [ -s "$root/usr/$f" ] || fail "not installed: $f"
done
[ ! -e "$root/usr/bin/Bop.wav" ] || fail "sounds installed beside the program"
desktop-file-validate "$share/applications/fr.vesmark.rebaptor.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/fr.vesmark.rebaptor.metainfo.xml" >/dev/null
grep -qx 'Exec=Rebaptor %F' "$share/applications/fr.vesmark.rebaptor.desktop" || fail "Exec"

# A user of its own; the program starts in / with nothing of the build around.
mkdir -p "$stage/home" "$stage/run" "$stage/docs"
chmod 700 "$stage/run"
doc=$stage/docs/Lettre.txt
echo bonjour >"$doc"
echo image >"$stage/docs/Photo.jpg"
cat >"$stage/session.sh" <<'INNER'
set -u
stage=$1 doc=$2
cd /
strace -f -qq -e trace=openat,newfstatat,statx -o "$stage/trace" "$stage/root/usr/bin/Rebaptor" "$doc" \
  >"$stage/out" 2>&1 &
pid=$!
# The first run shows the About window, whose Ok is the default button, then
# its warning over the main window; Return answers each until the file is taken.
dialog() {
  xdotool search --onlyvisible --name '^À propos de Rebaptor' 2>/dev/null | head -1
  xwininfo -root -tree 2>/dev/null |
    awk '/"Rebaptor": \("Rebaptor"/ { split($5, g, "x"); if (g[1] + 0 < 700) print $1 }' | head -1
}
for _ in $(seq 1 150); do
  [ -n "$(dialog)" ] && break
  sleep 0.2
done
for _ in $(seq 1 100); do
  d=$(dialog | head -1)
  if [ -n "$d" ]; then
    sleep 0.5
    xdotool windowfocus --sync "$d" key Return 2>/dev/null
  fi
  grep -q "Lettre.txt" "$stage/trace" 2>/dev/null && break
  sleep 0.2
done
# A second launch, as "Open With" makes one, hands its item to the running program and ends.
timeout 30 "$stage/root/usr/bin/Rebaptor" "$stage/docs/Photo.jpg" >"$stage/out2" 2>&1
echo "$?" >"$stage/second"
for _ in $(seq 1 100); do
  grep -q "Photo.jpg" "$stage/trace" 2>/dev/null && break
  sleep 0.2
done
sleep 1
xwininfo -root -tree >"$stage/windows"
# The program is the first process of the trace (strace is $!).
prog=$(awk 'NR == 1 { print $1 }' "$stage/trace")
kill -TERM "$prog" 2>/dev/null
for _ in $(seq 1 25); do
  kill -0 "$prog" 2>/dev/null || break
  sleep 0.2
done
kill -KILL "$prog" 2>/dev/null
for _ in $(seq 1 25); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -TERM "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
INNER
env -i PATH=/usr/bin:/bin HOME="$stage/home" XDG_DATA_HOME="$stage/home/data" \
  XDG_CONFIG_HOME="$stage/home/config" XDG_RUNTIME_DIR="$stage/run" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$stage/run/no-bus" \
  timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$stage/session.sh" "$stage" "$doc"

grep -q "\"Rebaptor\": (\"Rebaptor\" \"Rebaptor\")  860x" "$stage/windows" || fail "no main window: $(cat "$stage/windows")"
grep -qE "openat\(AT_FDCWD, \"$share/rebaptor/Beep.wav\", [^)]*\) = [0-9]" "$stage/trace" ||
  fail "the sound was not read from the installed data folder"
if grep -E '\.wav", [^)]*\) = [0-9]' "$stage/trace" | grep -v "\"$share/rebaptor/"; then
  fail "a sound read from elsewhere than the installed data folder"
fi
grep -qE "newfstatat\(AT_FDCWD, \"$doc\", \{st_mode=S_IFREG" "$stage/trace" || fail "the named file was not examined"
[ "$(cat "$stage/second")" = 0 ] || fail "the second launch did not end cleanly: $(cat "$stage/out2")"
grep -qE "newfstatat\(AT_FDCWD, \"$stage/docs/Photo.jpg\", \{st_mode=S_IFREG" "$stage/trace" ||
  fail "the item of the second launch did not reach the running program"
echo "installed program started: window, sounds from $share/rebaptor, $doc examined, a second launch's item received"
