#!/usr/bin/env bash
# Removes what scripts/install.sh installed, as its list lib/vistamere/installed-files names it:
#   scripts/uninstall.sh [--prefix=DIR]
# (default ~/.local). Files are removed, and the directories the install made once they are
# empty; the start-up entry only while it is the one this install put there. The photos
# folder and the settings ($XDG_DATA_HOME/vistamere/photos, $XDG_CONFIG_HOME/vistamere) were
# never part of the install and are left as they are.
set -euo pipefail

usage() { sed -n '3p' "$0" | sed 's/^# *//'; }
fail() {
  echo "uninstall.sh: $*" >&2
  exit 1
}

prefix=${HOME:?HOME is not set}/.local
for argument; do
  case $argument in
    --prefix=*) prefix=${argument#--prefix=} ;;
    -h | --help) usage; exit 0 ;;
    *) echo "uninstall.sh: unknown argument '$argument'; usage:" >&2; usage >&2; exit 2 ;;
  esac
done
[[ -n $prefix ]] || fail "--prefix needs a directory (--prefix=DIR)"
prefix=$(realpath -m -- "$prefix")
manifest=$prefix/lib/vistamere/installed-files
[[ -f $manifest ]] || fail "nothing was installed into $prefix by scripts/install.sh (there is no $manifest)"

files=()
dirs=()
autostart_dirs=()
autostart=
while read -r kind path; do
  case $kind in
    file | dir)
      # Only names inside the prefix: a list edited by hand must not reach anywhere else.
      [[ $path != /* && /$path/ != */../* ]] || fail "$manifest names $path, which is not inside $prefix"
      if [[ $kind == file ]]; then files+=("$prefix/$path"); else dirs+=("$(realpath -m -- "$prefix/$path")"); fi
      ;;
    autostart) autostart=$path ;;
    autostart-dir) autostart_dirs+=("$path") ;;
    *) fail "$manifest has a line this script does not know: $kind $path" ;;
  esac
done <"$manifest"

# The start-up entry goes only while it is the one this prefix's install put there.
if [[ -n $autostart && ( -f $autostart || -L $autostart ) ]]; then
  if [[ $(basename "$autostart") == vistamere-load.desktop ]] &&
    cmp -s "$autostart" "$prefix/share/vistamere/autostart/vistamere-load.desktop"; then
    rm -f -- "$autostart"
  else
    echo "uninstall.sh: left $autostart: it is not the start-up entry this install put there" >&2
  fi
fi

for file in "${files[@]}"; do
  if [[ -f $file || -L $file ]]; then rm -f -- "$file"; fi
done

# Directories deepest first, and only when nothing is left in them.
# Those of the prefix that stay are named: they hold the user's own files (with the default
# prefix, share/vistamere/ holds the photos folder).
remove_empty_dirs() {
  local say=$1 dir
  shift
  while IFS= read -r dir; do
    [[ -d $dir ]] || continue
    if [[ -z $(ls -A -- "$dir") ]]; then
      rmdir -- "$dir"
    elif [[ $say == say ]]; then
      echo "uninstall.sh: kept $dir: it holds files the install did not put there" >&2
    fi
  done < <(printf '%s\n' "$@" | awk '{ print gsub("/", "/") "\t" $0 }' | sort -rn | cut -f2-)
}
remove_empty_dirs say "${dirs[@]}"
if ((${#autostart_dirs[@]} > 0)); then remove_empty_dirs quiet "${autostart_dirs[@]}"; fi
echo "Removed Vistamere from $prefix."
