#!/usr/bin/env bash
# scripts/install.sh and scripts/uninstall.sh as a user runs them, on this build, into a prefix
# and a home of the test's own: what is installed where (and nothing else, `cmake --install`
# with DESTDIR included), the RUNPATHs, the desktop entries (desktop-file-validate, dex), the
# manual pages (man --warnings), the installed vmr showing the 12 sample photos from the photos
# folder it seeds, imj adding to that folder, `vmr --load` starting the real program minimised,
# then with a stand-in for the program in its place the loader against WIN.INI files of every
# kind, and at last the uninstall, after a second install over the first, which leaves the
# prefix as it was and the user's photos and settings in place; then the same into the default
# prefix ~/.local, which holds the photos folder too.
#   install_test.sh SOURCE_DIR BUILD_DIR LOAD_STAND_IN
set -uo pipefail

source_dir=$1
build_dir=$2
stand_in=$3
for tool in desktop-file-validate dex man readelf convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done
samples=()
for sample in "$build_dir"/bin/photos/*.IMJ; do [[ -f $sample ]] && samples+=("$(basename "$sample")"); done
if ((${#samples[@]} != 12)); then
  echo "SKIP: the build has no sample photos (mate-backgrounds is not installed)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vmr-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  local f
  for f in "$work"/*.txt; do
    [[ -s $f ]] && { echo "--- $(basename "$f"):"; tail -n 30 "$f"; }
  done
  exit 1
}

prefix=$work/prefix
home=$work/home
photos=$home/.local/share/vistamere/photos
mkdir -p "$prefix/share/applications" "$home" "$work/runtime" "$work/windows"
chmod 700 "$work/runtime"
echo "another program's entry" >"$prefix/share/applications/other.desktop"
snapshot() { (cd "$1" && find . -printf '%y %m %s %p\n' | sort); }
before=$(snapshot "$prefix")

# A user with nothing of this machine's desktop or settings.
as_user() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u WIN16_WINDOWS_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
    XDG_RUNTIME_DIR="$work/runtime" "$@"
}

# --- the install -----------------------------------------------------------------------------
as_user "$source_dir/scripts/install.sh" --prefix="$prefix" --build-dir="$build_dir" >"$work/install.txt" 2>&1 ||
  fail "install.sh ended with $?"
expected=(bin/imj bin/vmr lib/vistamere/imj lib/vistamere/installed-files lib/vistamere/vmr lib/vistamere/vmr.hlp
  lib/vistamere/winhelp.hlp share/applications/other.desktop share/applications/vistamere.desktop
  share/doc/vistamere/GPL-2 share/doc/vistamere/LICENSE share/doc/vistamere/PHOTOS
  share/icons/hicolor/32x32/apps/vistamere.png share/man/man1/imj.1 share/man/man1/vmr.1
  share/vistamere/autostart/vistamere-load.desktop)
for library in dravelt.so libwin16.so libwin16_sdl.so sorndec.so varnoke.so varnoke_x.so; do
  expected+=("lib/vistamere/lib/$library")
done
for sample in "${samples[@]}"; do expected+=("share/vistamere/samples/$sample"); done
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
[[ $installed == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
  fail "the prefix holds other files than expected:"$'\n'"$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed"))"
autostart=$home/.config/autostart/vistamere-load.desktop
[[ $(cd "$home" && find . ! -type d) == ./.config/autostart/vistamere-load.desktop ]] ||
  fail "the home got other files than the start-up entry: $(cd "$home" && find . ! -type d)"

# Code comes from lib/vistamere/lib/ alone: the programs' RUNPATH reaches only there, the
# libraries have none.
runpath() { readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p'; }
for program in "$prefix"/lib/vistamere/{vmr,imj} "$build_dir"/bin/{vmr,imj}; do
  [[ $(runpath "$program") == '$ORIGIN/lib' ]] || fail "$program's RUNPATH is '$(runpath "$program")'"
done
for file in "$prefix"/lib/vistamere/lib/*.so; do
  [[ -z $(runpath "$file") ]] || fail "$file has the RUNPATH '$(runpath "$file")'"
done

# --- desktop entries and manual pages ----------------------------------------------------------
entry=$prefix/share/applications/vistamere.desktop
report=$(desktop-file-validate "$entry" "$autostart" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate warns: $report"
grep -qx 'StartupWMClass=vmr' "$entry" || fail "the desktop entry has no StartupWMClass=vmr"
grep -qx "Exec=\"$prefix/bin/vmr\"" "$entry" || fail "the desktop entry's Exec: $(grep Exec "$entry")"
cmp -s "$autostart" "$prefix/share/vistamere/autostart/vistamere-load.desktop" ||
  fail "the start-up entry is not the installed one"
# The menu's icon is ico_quiln, the program's own icon, pixel for pixel.
icon_differs=$(compare -metric AE "$build_dir/app/resources/artwork/ico_quiln.ico" \
  "$prefix/share/icons/hicolor/32x32/apps/vistamere.png" null: 2>&1) || fail "the installed icon is not ico_quiln: $icon_differs pixels differ"
dex_run=$(as_user dex --dry-run --autostart --search-paths "$home/.config/autostart" 2>&1)
[[ $dex_run == *"Executing command: $prefix/bin/vmr --load"* ]] || fail "dex would run: $dex_run"
for page in vmr imj; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >"$work/man.out")
  [[ -z $warnings ]] || fail "man --warnings on $page.1: $warnings"
  grep -q "^NAME" "$work/man.out" || fail "$page.1 shows no NAME"
done

# `cmake --install` alone stays inside DESTDIR and its prefix, and writes no start-up entry.
as_user env DESTDIR="$work/destdir" cmake --install "$build_dir" --prefix /usr/local >"$work/cmake-install.txt" 2>&1 ||
  fail "cmake --install ended with $?"
staged=$(cd "$work/destdir" && find . ! -type d | sed 's|^\./||' | sort)
[[ $staged == "$(printf 'usr/local/%s\n' "${expected[@]}" | grep -v -e installed-files -e other.desktop | sort)" ]] ||
  fail "cmake --install put other files: $staged"
grep -qx 'Exec="/usr/local/bin/vmr" --load' "$work/destdir/usr/local/share/vistamere/autostart/vistamere-load.desktop" ||
  fail "the staged start-up entry does not name the prefix's vmr"
[[ $(cd "$home" && find . ! -type d | wc -l) == 1 ]] || fail "cmake --install wrote into the home"

# --- the installed programs -----------------------------------------------------------------
printf 'state\n' >"$work/state-script"
photo_items() { grep -o '"items":\["Photo[^]]*\]' | grep -o '"Photo - [^"]*"' | wc -l; }
state=$(cd "$work" && as_user "$prefix/bin/vmr" --host=headless --script="$work/state-script" 2>"$work/vmr-errors.txt") ||
  fail "the installed vmr ended with $?"
[[ ! -s $work/vmr-errors.txt ]] || fail "the installed vmr printed errors"
[[ $(photo_items <<<"$state") == 12 ]] || fail "the catalogue lists $(photo_items <<<"$state") photos, not 12: $state"
[[ $(ls "$photos" | wc -l) == 12 ]] || fail "the photos folder holds $(ls "$photos" | wc -l) files"
convert -size 64x48 'xc:#2040c0' "$work/blue.png" || fail "convert could not make a photo"
(cd "$work" && as_user "$prefix/bin/imj" add blue.png >"$work/imj.txt" 2>&1) || fail "imj add ended with $?"
[[ -f $photos/VMR011.IMJ ]] || fail "imj add did not put VMR011.IMJ into the photos folder"
[[ $(cd "$work" && as_user "$prefix/bin/imj" list | wc -l) == 13 ]] || fail "imj list does not list the photos folder"

# The loader starts the real program minimised, with the photos folder and the Windows directory.
settings=$home/.config/vistamere
printf '[windows]\r\nload=notepad.exe c:\\vmr\\vmr.exe\r\n' >"$settings/WIN.INI"
state=$(cd "$work" && as_user "$prefix/bin/vmr" --load --host=headless --script="$work/state-script" 2>"$work/load-errors.txt")
[[ $(grep -c '"tick"' <<<"$state") == 1 ]] || fail "vmr --load did not start one copy: $state"
grep -q '"class":"vmr_class","title":"Vistamere","visible":true,"minimized":true' <<<"$state" ||
  fail "the copy vmr --load started is not minimised: $state"
[[ $(photo_items <<<"$state") == 13 ]] || fail "the copy vmr --load started does not show the photos folder"
[[ $(wc -l <"$work/load-errors.txt") == 1 ]] && grep -q "'notepad.exe' is not started" "$work/load-errors.txt" ||
  fail "the foreign entry was not named in one line"

# --- the loader, with a stand-in for the program ------------------------------------------------
# The stand-in prints one line for each copy started: the show command and its host options.
cp "$stand_in" "$prefix/lib/vistamere/vmr"
load_case() {
  local what=$1 win_ini=$2 copies=$3
  shift 3
  rm -f "$work/windows/WIN.INI"
  [[ $win_ini != none ]] && printf '%s' "$win_ini" >"$work/windows/WIN.INI"
  local started status
  # Read to its end, which comes when the loader and every copy it started have ended.
  started=$(cd "$work" && as_user "$prefix/bin/vmr" --host=headless --windows-dir=windows --load 2>"$work/errors.txt")
  status=$?
  ((status == 0)) || fail "$what: the loader ended with $status"
  [[ $(grep -c '^started' <<<"$started") == "$copies" ]] || fail "$what: $copies copies wanted, started: $started"
  if ((copies == 1)); then
    [[ $started == "started show=7 --program-dir=$photos --host=headless --windows-dir=$work/windows --show=minimized" ]] ||
      fail "$what: the copy was started as: $started"
  fi
  [[ $(wc -l <"$work/errors.txt") == "$#" ]] || fail "$what: $# lines on standard error wanted"
  local line=1 named
  for named; do
    grep -qF -- "$named" <<<"$(sed -n "${line}p" "$work/errors.txt")" || fail "$what: line $line does not name $named"
    ((line++))
  done
}
load_case "no WIN.INI" none 0
load_case "no [windows] section" $'[Vistamere]\r\nAUTOLOAD=1\r\n' 0
load_case "an empty LOAD" $'[windows]\r\nLOAD=\r\nRUN=C:\\VMR\\VMR.EXE\r\n' 0
load_case "as Autoload writes it" $'[windows]\r\nLOAD=C:\\VMR\\VMR.EXE \r\n' 1
load_case "other spellings, one copy" $'[Windows]\nload=c:\\vmr\\vmr.exe \\Vmr\\VMR.exe\t\\VMR\\VMR.EXE\n' 1
load_case "quoted and unknown" $'[windows]\nLOAD=CLOCK.EXE "C:\\PROGRAM FILES\\A B.EXE" "C:\\VMR\\VMR.EXE" D:\\VMR\\VMR.EXE\n' 1 \
  "'CLOCK.EXE' is not started: only C:\\VMR\\VMR.EXE" "'\"C:\\PROGRAM FILES\\A B.EXE\"'" "'D:\\VMR\\VMR.EXE'"
load_case "near misses" $'[windows]\nLOAD=VMR.EXE C:VMR\\VMR.EXE C:\\VMR\\VMR.EXE.BAK\n' 0 "'VMR.EXE'" "'C:VMR\\VMR.EXE'" \
  "'C:\\VMR\\VMR.EXE.BAK'"
load_case "a quote left open" $'[windows]\nLOAD="C:\\VMR\\VMR.EXE C:\\VMR\\VMR.EXE\n' 0 "its closing quote is missing"
# 100,000 characters: 7,691 foreign entries, then the program. The first 20 entries are named,
# the rest counted in one more line.
line=$(printf 'ABCDEFGH.EXE %.0s' $(seq 7691))
line=$(printf '%-99986s' "$line")'C:\VMR\VMR.EXE'
((${#line} == 100000)) || fail "the long line has ${#line} characters"
load_case "a 100,000-character line" "[windows]"$'\n'"LOAD=$line"$'\n' 1 $(for i in $(seq 20); do echo ABCDEFGH.EXE; done) \
  "and 7671 more LOAD entries are not started"
load_case "one entry of 100,000 characters" "[windows]"$'\n'"LOAD=$(printf 'Q%.0s' $(seq 100000))"$'\n' 0 \
  "(100000 characters in all)"

# --- the uninstall -----------------------------------------------------------------------------
# Over an earlier install first, as an upgrade goes: the uninstall still finds all of it.
as_user "$source_dir/scripts/install.sh" --prefix="$prefix" --build-dir="$build_dir" >"$work/install.txt" 2>&1 ||
  fail "install.sh over an install ended with $?"
[[ $(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) == "$installed" ]] ||
  fail "the second install left other files than the first"
as_user "$source_dir/scripts/uninstall.sh" --prefix="$prefix" >"$work/uninstall.txt" 2>&1 ||
  fail "uninstall.sh ended with $?"
after=$(snapshot "$prefix")
[[ $after == "$before" ]] || fail "the prefix is not as it was:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
[[ ! -e $autostart && ! -e $home/.config/autostart ]] || fail "the start-up entry or its folder is still there"
[[ $(ls "$photos" | wc -l) == 13 && -f $settings/WIN.INI ]] || fail "the user's photos or settings were touched"
# The default prefix, ~/.local, holds the photos folder too (share/vistamere/photos beside the
# samples): the uninstall takes the install's files and leaves the photos and their folders.
as_user "$source_dir/scripts/install.sh" --build-dir="$build_dir" >"$work/install.txt" 2>&1 ||
  fail "install.sh into ~/.local ended with $?"
[[ -x $home/.local/bin/vmr && -f $home/.local/lib/vistamere/installed-files ]] || fail "the default prefix is not ~/.local"
[[ $(cd "$work" && as_user "$home/.local/bin/imj" list | wc -l) == 13 ]] || fail "the installed imj lost the photos"
as_user "$source_dir/scripts/uninstall.sh" >"$work/uninstall.txt" 2>&1 || fail "uninstall.sh from ~/.local ended with $?"
left=$(cd "$home" && find . ! -type d ! -path './.config/vistamere/*' | sort)
[[ $left == "$(cd "$home" && find ./.local/share/vistamere/photos -type f | sort)" && $(wc -l <<<"$left") == 13 ]] ||
  fail "the uninstall from ~/.local left other files than the photos: $left"
[[ $(cd "$home/.local" && find . -type d | sort | tr '\n' ' ') == ". ./share ./share/vistamere ./share/vistamere/photos " ]] ||
  fail "the uninstall from ~/.local left folders: $(cd "$home/.local" && find . -type d)"
echo "installed, run, loaded from the LOAD line and uninstalled: the prefix is as it was"
