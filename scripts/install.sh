#!/usr/bin/env bash
# Installs Vistamere for the user who runs it:
#   scripts/install.sh [--prefix=DIR] [--build-dir=DIR]
# The prefix (default ~/.local) gets what `cmake --install` puts there (the program in
# lib/vistamere/, the vmr and imj launchers in bin/, the desktop entry, icon, manual pages and
# documents in share/), and the desktop's start-up folder ($XDG_CONFIG_HOME/autostart) gets
# vistamere-load.desktop, which runs `vmr --load` when the desktop starts: with the Autoload
# box ticked, the screen saver starts with the desktop. Without --build-dir it sets up and
# builds the program first, as packagers build it (the set-up and build go to
# build/install.log, shown whole when they fail). What it installed is listed in
# lib/vistamere/installed-files, from which scripts/uninstall.sh removes exactly that. The
# photos folder and the settings are the user's and are not part of the install.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,3p' "$0" | sed 's/^# *//'; }
fail() {
  echo "install.sh: $*" >&2
  exit 1
}

prefix=${HOME:?HOME is not set}/.local
build_dir=
for argument; do
  case $argument in
    --prefix=*) prefix=${argument#--prefix=} ;;
    --build-dir=*) build_dir=${argument#--build-dir=} ;;
    -h | --help) usage; exit 0 ;;
    *) echo "install.sh: unknown argument '$argument'; usage:" >&2; usage >&2; exit 2 ;;
  esac
done
[[ -n $prefix ]] || fail "--prefix needs a directory (--prefix=DIR)"
[[ $prefix != *$'\n'* ]] || fail "the prefix may hold no line break"
prefix=$(realpath -m -- "$prefix")
[[ -d $(dirname "$prefix") ]] || fail "the prefix's parent $(dirname "$prefix") does not exist"

if [[ -z $build_dir ]]; then
  mkdir -p build
  log=$PWD/build/install.log
  echo "Setting up and building Vistamere (log: build/install.log)..."
  if ! { ./scripts/setup.sh && VMR_WERROR=OFF ./scripts/build.sh packaged vmr_installable; } >"$log" 2>&1; then
    cat "$log" >&2
    fail "the set-up or the build failed: the whole log is above and in build/install.log"
  fi
  build_dir=build/packaged
fi
[[ -f $build_dir/cmake_install.cmake ]] || fail "$build_dir is not a configured build"

# The install goes to a stage first: what it holds is what the manifest lists, and only
# directories that did not exist before are the install's own.
stage=$(mktemp -d "${TMPDIR:-/tmp}/vistamere-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/root"
DESTDIR=$stage/root cmake --install "$build_dir" --prefix "$prefix" >"$stage/log" 2>&1 ||
  { cat "$stage/log" >&2; fail "cmake --install failed (is $build_dir built?)"; }
root=$stage/root$prefix
[[ -x $root/lib/vistamere/vmr && -x $root/bin/vmr ]] || fail "the build in $build_dir installed no program"

manifest_name=lib/vistamere/installed-files
manifest=$prefix/$manifest_name
declare -A old_files=()
entries=()
# Directories an earlier install made stay the install's own.
if [[ -f $manifest ]]; then
  while read -r kind path; do
    case $kind in
      dir | autostart-dir) entries+=("$kind $path") ;;
      file) old_files[$path]=1 ;;
    esac
  done <"$manifest"
fi
has_entry() {
  local entry
  for entry in "${entries[@]}"; do [[ $entry == "$1" ]] && return 0; done
  return 1
}

# Makes a directory and its missing parents, and records those it made.
make_dir() {
  local kind=$1 dir=$2 missing=()
  while [[ ! -d $dir ]]; do
    missing=("$dir" "${missing[@]}")
    dir=$(dirname "$dir")
  done
  for dir in "${missing[@]}"; do
    mkdir -m 755 "$dir"
    local name=$dir
    [[ $kind == dir ]] && name=$(realpath -m --relative-to="$prefix" -- "$dir")
    has_entry "$kind $name" || entries+=("$kind $name")
  done
}

make_dir dir "$prefix"
while IFS= read -r -d '' dir; do
  make_dir dir "$prefix/${dir#"$root"/}"
done < <(find "$root" -mindepth 1 -type d -print0 | sort -z)

declare -A new_files=()
while IFS= read -r -d '' file; do
  relative=${file#"$root"/}
  target=$prefix/$relative
  # Through a new name, so that a running program keeps the file it has open.
  cp -P --preserve=mode "$file" "$target.new-$$"
  mv -f "$target.new-$$" "$target"
  new_files[$relative]=1
  entries+=("file $relative")
done < <(find "$root" \( -type f -o -type l \) -print0 | sort -z)

# A file an earlier install put there and this one does not is removed.
for relative in "${!old_files[@]}"; do
  if [[ -z ${new_files[$relative]:-} && $relative != "$manifest_name" ]]; then rm -f -- "$prefix/$relative"; fi
done

# The desktop's start-up entry, outside the prefix: in $XDG_CONFIG_HOME/autostart.
case ${XDG_CONFIG_HOME:-} in
  /*) config_home=$XDG_CONFIG_HOME ;;
  *) config_home=$HOME/.config ;;
esac
autostart_dir=$config_home/autostart
[[ $autostart_dir != *$'\n'* ]] || fail "the autostart folder's name may hold no line break"
make_dir autostart-dir "$autostart_dir"
autostart=$autostart_dir/vistamere-load.desktop
cp "$prefix/share/vistamere/autostart/vistamere-load.desktop" "$autostart.new-$$"
mv -f "$autostart.new-$$" "$autostart"
entries+=("autostart $autostart")

entries+=("file $manifest_name")
printf '%s\n' "${entries[@]}" >"$manifest.new-$$"
mv -f "$manifest.new-$$" "$manifest"

case ${XDG_DATA_HOME:-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=$HOME/.local/share ;;
esac
echo "Installed Vistamere into $prefix:"
echo "  $prefix/bin/vmr starts it, $prefix/bin/imj adds photos (man vmr, man imj)"
echo "  photos: $data_home/vistamere/photos (the samples are copied there at the first start)"
echo "  with the desktop: $autostart starts it when Autoload is ticked"
echo "  scripts/uninstall.sh --prefix=$prefix removes it again"
case :$PATH: in
  *:"$prefix/bin":*) ;;
  *) echo "  $prefix/bin is not on your PATH: start $prefix/bin/vmr, or add it to PATH" ;;
esac
