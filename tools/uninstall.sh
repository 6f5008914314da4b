#!/usr/bin/env bash
# Removes what `cmake --install` put in place from a build folder (build/, the
# folder BUILD_DIR names, or the one given), as the install recorded it in
# install-record/ there (or in the folder RB_INSTALL_RECORD names): the files
# it put in place, then the folders it made, where they are left empty. A
# folder that was there before, or that now holds anything else, stays.
# It undoes the installs made with the DESTDIR given (DESTDIR=/ for those made
# without one); without DESTDIR, those of the one DESTDIR the record knows.
# It refuses, removing nothing, when that does not match the record.
#   uninstall.sh [BUILD_FOLDER]
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BUILD_DIR:-$here/build}}
record=${RB_INSTALL_RECORD:-$build/install-record}

# Each block: "destdir D", "prefix P", then "folder F" and "file F" lines, the
# paths where they lie, DESTDIR in front.
blocks=() destdirs=() labels=()
shopt -s nullglob
for b in "$record"/*.install; do
  d= p=
  { IFS= read -r d && IFS= read -r p; } <"$b" || d=
  if [[ $d != "destdir "* || $p != "prefix "* ]]; then
    echo "Skipped, not an install's record: $b" >&2
    continue
  fi
  blocks+=("$b") destdirs+=("${d#destdir }") labels+=("${d#destdir }${p#prefix }")
done
if [ ${#blocks[@]} -eq 0 ]; then
  echo "Nothing is recorded as installed from $build (no install record in $record)." >&2
  # CMake's own list, from an install made before the record was kept: it
  # names neither the DESTDIR nor the folders made, so it is not acted on.
  [ -d "$record" ] || [ ! -f "$build/install_manifest.txt" ] ||
    echo "An older install left only CMake's install_manifest.txt there: install again from this build, then uninstall." >&2
  exit 1
fi
recorded() {
  echo "The record ($record) holds installs into:" >&2
  local i
  for i in "${!blocks[@]}"; do
    printf '  %s  (DESTDIR=%s)\n' "${labels[$i]}" "${destdirs[$i]:-/}"
  done | sort -u >&2
}

if [ -n "${DESTDIR:-}" ]; then
  want=$DESTDIR
  while [[ $want == */ ]]; do want=${want%/}; done
else
  known=$(printf '%s\n' "${destdirs[@]}" | sort -u)
  if [ "$(wc -l <<<"$known")" != 1 ]; then
    echo "Nothing removed: the installs recorded were made with different DESTDIRs; give the one to undo (DESTDIR=/ for those made without one)." >&2
    recorded
    exit 1
  fi
  want=$known
  [ -z "$want" ] || echo "No DESTDIR given: using the one the install was given, DESTDIR=$want"
fi

declare -A files=() folders=()
chosen=() dests=()
for i in "${!blocks[@]}"; do
  [ "${destdirs[$i]}" = "$want" ] || continue
  chosen+=("${blocks[$i]}") dests+=("${labels[$i]}")
  while IFS= read -r line; do
    case $line in
    "file /"*) files[${line#file }]=1 ;;
    "folder /"*) folders[${line#folder }]=1 ;;
    esac
  done <"${blocks[$i]}"
done
if [ ${#chosen[@]} -eq 0 ]; then
  echo "Nothing removed: no install was recorded with DESTDIR=${DESTDIR:-}." >&2
  recorded
  exit 1
fi

# Only what is not a folder; a link is removed itself, never what it points to.
removed=0 missing=0 kept=0
for f in "${!files[@]}"; do
  if [ -L "$f" ] || { [ -e "$f" ] && [ ! -d "$f" ]; }; then
    if rm -f -- "$f"; then removed=$((removed + 1)); else kept=$((kept + 1)); fi
  elif [ -e "$f" ]; then
    echo "Left in place, a folder where a file was installed: $f" >&2
    kept=$((kept + 1))
  else
    missing=$((missing + 1))
  fi
done
# Deepest first: a folder's path is longer than its parent's.
gone=0
while IFS= read -r line; do
  d=${line#* }
  if [ -d "$d" ] && [ ! -L "$d" ] && rmdir -- "$d" 2>/dev/null; then gone=$((gone + 1)); fi
done < <(for d in "${!folders[@]}"; do printf '%d %s\n' "${#d}" "$d"; done | sort -k1,1nr)

echo "Removed $removed files and $gone folders; $missing files were missing. The installs undone were into:"
printf '  %s\n' "${dests[@]}" | sort -u
if [ "$kept" -gt 0 ]; then
  echo "$kept files could not be removed; the record of their install is kept." >&2
  exit 1
fi
rm -f -- "${chosen[@]}"
if [ "$removed" -eq 0 ]; then
  echo "No file was removed: they were all gone already." >&2
  exit 1
fi
