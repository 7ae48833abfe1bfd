#!/usr/bin/env bash
# What the desktop reads from the program's windows on a real X display: no frame of the
# manager's (the hints are set when a window is made, so a window manager that starts later
# draws no second title bar either), the program's icon on every window, dialogs too, and
# the class "vmr".
#   window_hints_test.sh DESK_PROBE X_PEER VMR
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
vmr=$3
x_peer=$2
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool xprop xwininfo openbox
x_start_server 1024x768

window_at() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
property() { xprop -id "$1" "$2" 2>/dev/null; }
# The icon: 32 x 32, see-through and opaque pixels both, more than two colours.
icon_ok() {
  local values
  values=$(xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | sed 's/^_NET_WM_ICON = //; s/, /\n/g')
  [[ $(sed -n 1p <<<"$values") == 32 && $(sed -n 2p <<<"$values") == 32 ]] || return 1
  [[ $(wc -l <<<"$values") -eq $((2 + 32 * 32)) ]] || return 1
  grep -qx 0 <<<"$(tail -n +3 <<<"$values")" || return 1
  [[ $(tail -n +3 <<<"$values" | grep -vx 0 | sort -u | wc -l) -gt 2 ]]
}
check_hints() {
  local name=$1 id=$2
  [[ $(property "$id" _MOTIF_WM_HINTS) == *"= 0x2, 0x0, 0x0, 0x0, 0x0" ]] ||
    x_fail "$name: no hints asking for no frame ($(property "$id" _MOTIF_WM_HINTS))"
  [[ $(property "$id" WM_CLASS) == *'= "vmr", "vmr"' ]] || x_fail "$name: $(property "$id" WM_CLASS)"
  icon_ok "$id" || x_fail "$name: not the program's icon: $(xprop -id "$id" -notype 32c _NET_WM_ICON | cut -c1-120)"
}

x_start_program vmr "$vmr"
x_poll x_has_window Vistamere || x_fail "the main window 'Vistamere' did not appear"
main=$(x_window_named Vistamere)
check_hints "the main window" "$main"
# The About box, through the keyboard: Alt+H, then A.
read -r main_x main_y <<<"$(window_at "$main")"
xdotool mousemove --sync $((main_x + 100)) $((main_y + 200)) click 1
xdotool key alt+h
sleep 0.2
xdotool key a
x_poll x_has_window About || x_fail "Alt+H then A did not open the About box"
about=$(x_window_named About)
read -r about_x about_y <<<"$(window_at "$about")"
check_hints "the About box" "$about"

# --- openbox starts with both windows up: it frames neither, and neither moves ----------------
x_start_wm
extents() { property "$1" _NET_FRAME_EXTENTS; }
framed() { [[ -n $(extents "$1" | grep -E '= [0-9]') ]]; }
x_poll framed "$main" || x_fail "openbox did not take the main window"
x_poll framed "$about" || x_fail "openbox did not take the About box"
sleep 0.5
for pair in "main window:$main:$main_x $main_y" "About box:$about:$about_x $about_y"; do
  IFS=: read -r name id at <<<"$pair"
  [[ $(extents "$id") == *"= 0, 0, 0, 0" ]] || x_fail "openbox framed the $name: $(extents "$id")"
  [[ $(window_at "$id") == "$at" ]] || x_fail "the $name moved from $at to $(window_at "$id") when openbox started"
done
echo "PASS: no frame of openbox's, started after the windows; the program's icon and class on the main window" \
  "and the About box"
