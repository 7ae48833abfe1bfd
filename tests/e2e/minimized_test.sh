#!/usr/bin/env bash
# Minimised windows on a real X display.
#   minimized_test.sh DESK_PROBE X_PEER VMR        no window manager: the program's own icon at
#       the foot of the screen with its title under it; with Help open (minimising gives Help the activation), a
#       click on the icon opens its system menu and a double click restores it.
#   minimized_test.sh DESK_PROBE X_PEER VMR wm     under openbox a minimised window is the
#       manager's iconified window: the minimise box iconifies it, and the manager's own
#       minimise and restore reach the program as SC_MINIMIZE and SC_RESTORE.
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
vmr=$3
with_wm=${4:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool xprop import convert compare
x_start_server 1024x768

geometry_is() {
  local id
  id=$(x_window_named "$1") && [[ -n $id ]] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [[ "$X $Y $WIDTH $HEIGHT" == "$2" ]]
}

if [[ $with_wm != wm ]]; then
  x_start_program vmr "$vmr"
  x_poll x_has_window Vistamere || x_fail "the main window 'Vistamere' did not appear"
  main=$(x_window_named Vistamere)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  normal="$X $Y $WIDTH $HEIGHT"
  xdotool mousemove --sync $((X + 100)) $((Y + 200)) click 1
  xdotool key alt+h
  sleep 0.2
  xdotool key i
  x_poll x_has_window "Vistamere Help" || x_fail "Alt+H then I did not open Help"
  strip() { convert "$work/screen.png" -crop 76x20+0+748 +repage "$1" 2>/dev/null; }
  x_screenshot "$work/screen.png" && strip "$work/strip-before.png" || x_fail "no screenshot of the desktop"
  # The minimise box, in the caption's right end inside the 4-pixel frame.
  xdotool mousemove --sync $((X + WIDTH - 4 - 9)) $((Y + 13)) click 1
  x_poll geometry_is Vistamere "0 716 76 52" || x_fail "the main window did not become the icon in the first slot"
  # The title under the icon: black ink in the strip below the icon, gone once restored.
  title_ink() {
    x_screenshot "$work/screen.png" || return 1
    convert "$work/screen.png" -crop 76x20+0+748 +repage -fill white +opaque black -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
  }
  has_title() { [[ $(title_ink) -lt $((76 * 20 - 20)) ]]; }
  x_poll has_title || x_fail "no title under the icon"
  x_note_popups
  # One click: the icon's system menu.
  xdotool mousemove --sync 30 730 click 1
  x_poll x_has_popup || x_fail "a click on the icon did not open its system menu"
  xdotool key Escape
  x_poll x_no_popup || x_fail "Esc did not close the icon's system menu"
  sleep 0.6
  # A double click: the window comes back where it was.
  xdotool click --repeat 2 --delay 80 1
  x_poll geometry_is Vistamere "$normal" || x_fail "a double click on the icon did not restore the main window"
  strip_as_before() {
    x_screenshot "$work/screen.png" && strip "$work/strip-after.png" &&
      [[ $(compare -metric AE "$work/strip-before.png" "$work/strip-after.png" null: 2>&1) == 0 ]]
  }
  x_poll strip_as_before || x_fail "the icon's title stayed on the screen after the restore"
  echo "PASS: the icon showed its title until restored; with Help open, it opened its system menu on a click and came back on a double click"
  exit 0
fi

# --- under openbox ------------------------------------------------------------------------
x_start_wm
x_start_program probe "$probe" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_poll x_has_window "Desk Probe" || x_fail "the probe's window did not appear"
window=$(x_window_named "Desk Probe")
x_poll x_managed "$window" || x_fail "openbox did not take the probe's window"
state_is() { grep -q "window state: $1" <<<"$(xprop -id "$window" WM_STATE 2>/dev/null)"; }

at=$(x_mark probe)
xdotool windowminimize "$window"
x_wait_since probe "$at" '^syscommand F020' || x_fail "the manager's minimise did not reach the program as SC_MINIMIZE"
x_wait_since probe "$at" '^minimized' || x_fail "the manager's minimise did not minimise the window"
sleep 0.5
state_is Iconic || x_fail "the window did not stay iconified"

at=$(x_mark probe)
xdotool windowactivate "$window"
x_wait_since probe "$at" '^syscommand F120' || x_fail "the manager's restore did not reach the program as SC_RESTORE"
x_wait_since probe "$at" '^restored' || x_fail "the manager's restore did not restore the window"
sleep 0.5
state_is Normal || x_fail "the window did not stay restored"
x_since_has probe "$at" '^minimized' && x_fail "the window was minimised again after the manager restored it"

# Our own minimise box: the manager's iconified window, and back by the program's restore.
eval "$(xdotool getwindowgeometry --shell "$window")"
at=$(x_mark probe)
xdotool mousemove --sync $((X + WIDTH - 4 - 9)) $((Y + 13)) click 1
x_wait_since probe "$at" '^minimized' || x_fail "the minimise box did not minimise"
x_poll state_is Iconic || x_fail "under openbox the minimised window is not the manager's iconified window"
x_probe_do restore
x_wait_since probe "$at" '^restored' || x_fail "the probe did not restore"
x_poll state_is Normal || x_fail "the manager did not show the restored window"
echo "PASS: under openbox its minimise and restore reached the program; a minimised window is its iconified window"
