#!/usr/bin/env bash
# Makes the README's pictures with the headless host (scripts/readme-pictures.txt)
# from the release build and its sample photos, and writes them into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

program=$PWD/build/release/bin/vmr
work=$(mktemp -d "${TMPDIR:-/tmp}/vmr-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/windows"
# Leaving the screen saver asks for the password; the fourth sample photo is the one shown.
printf '[Vistamere]\r\nPASSWORD BACK=1\r\nDISPLAY=2005\r\nINDEX=3\r\n' >"$work/windows/WIN.INI"
(cd "$work" && "$program" --display=640x480x24 --windows-dir="$work/windows" --script="$OLDPWD/scripts/readme-pictures.txt")

# The main window lies at 20, 20 and measures 398 x 364.
for picture in main-window about-box; do
  convert "$work/$picture.png" -crop 398x364+20+20 +repage -colors 16 "docs/$picture.png"
done
convert "$work/password-setup.png" -crop 398x364+20+20 +repage -colors 16 docs/password-setup.png
cp "$work/password-entry.png" docs/password-entry.png
echo "Written: docs/main-window.png docs/about-box.png docs/password-setup.png docs/password-entry.png"
