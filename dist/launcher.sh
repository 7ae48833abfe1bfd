#!/bin/sh
# The installed vmr and imj: the programs themselves lie in ../lib/vistamere/, beside nothing
# but their own libraries and help files. Photos live apart from code, in
# $XDG_DATA_HOME/vistamere/photos (~/.local/share/vistamere/photos), seeded with the sample
# photos the first time either command runs; vmr shows that folder as C:\VMR\ and imj adds
# to it and lists it unless told another.
set -eu

here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
program_dir=$prefix/lib/vistamere

# XDG asks that a relative $XDG_DATA_HOME be ignored.
case ${XDG_DATA_HOME:-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=${HOME:?HOME is not set}/.local/share ;;
esac
photos=$data_home/vistamere/photos

# The samples go into a folder of their own that takes the photos folder's name whole, so
# that a second start at the same moment finds either no folder or a complete one.
if [ ! -d "$photos" ]; then
  mkdir -p "$data_home/vistamere"
  seed=$(mktemp -d "$data_home/vistamere/.photos.XXXXXX")
  for sample in "$prefix/share/vistamere/samples/"*.IMJ; do
    if [ -f "$sample" ]; then cp "$sample" "$seed/"; fi
  done
  chmod 755 "$seed"
  mv -T "$seed" "$photos" 2>/dev/null || rm -rf "$seed"
fi

case $(basename "$0") in
  imj) exec "$program_dir/imj" --default-dir="$photos" "$@" ;;
  *) exec "$program_dir/vmr" --program-dir="$photos" "$@" ;;
esac
