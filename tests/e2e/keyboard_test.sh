#!/usr/bin/env bash
# Keys on a real X display: what is typed arrives as the desktop's keyboard layout makes it
# (a US and a French one), and Alt chords reach the program's menus as a person presses
# them. Without a window manager Alt+Space opens the system menu and Alt+F4 closes; where
# openbox binds those chords, its bindings win.
#   keyboard_test.sh DESK_PROBE X_PEER VMR [wm]
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
vmr=$3
with_wm=${4:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool xprop setxkbmap
x_start_server 1024x768
[[ $with_wm == wm ]] && x_start_wm

# Gone once its parent has reaped it (a zombie still answers kill -0).
gone() { ! kill -0 "$1" 2>/dev/null || [[ $(ps -o stat= -p "$1" 2>/dev/null) == Z* ]]; }

x_start_program probe "$probe" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_poll x_has_window "Desk Probe" || x_fail "the probe's window did not appear"
# Openbox names itself on the root before it binds its keys; it frames a window (and says so
# in _NET_FRAME_EXTENTS) only once it has.
[[ $with_wm == wm ]] && { x_poll x_managed "$(x_window_named "Desk Probe")" || x_fail "openbox did not take the probe's window"; }
eval "$(xdotool getwindowgeometry --shell "$(x_window_named "Desk Probe")")"
# A click in the edit field gives it the keyboard.
xdotool mousemove --sync $((X + 60)) $((Y + 40)) click 1

# --- the layout's characters: "1é@5" in Windows-1252 is 31 E9 40 35 --------------------------
x_note_popups
for layout in us fr; do
  setxkbmap "$layout" || x_fail "setxkbmap $layout failed"
  at=$(x_mark probe)
  x_probe_do clear
  x_wait_since probe "$at" '^cleared' || x_fail "the edit field was not emptied"
  xdotool type --delay 40 '1é@5'
  x_wait_since probe "$at" '^text 31E94035$' ||
    x_fail "on a '$layout' keyboard '1é@5' did not arrive as typed (last: $(grep '^text' "$work/probe.txt" | tail -n1))"

  # Alt+Space: the system menu, unless the window manager takes the chord for its own menu.
  # xdotool types "é" through a key it maps for the moment; each change of the keyboard map
  # makes openbox let go of its keys and bind them again, which takes it a moment when the
  # machine is busy.
  [[ $with_wm == wm ]] && sleep 1
  at=$(x_mark probe)
  xdotool key alt+space
  if [[ $with_wm == wm ]]; then
    x_poll x_has_popup || x_fail "Alt+Space did not open openbox's window menu"
    xdotool key Escape
    x_poll x_no_popup || x_fail "Esc did not close openbox's window menu"
    x_probe_do ping
    x_wait_since probe "$at" '^pong' || x_fail "the probe stopped answering"
    x_since_has probe "$at" '^syscommand F100' && x_fail "Alt+Space reached the program though openbox binds it"
  else
    x_wait_since probe "$at" '^syscommand F100' || x_fail "Alt+Space did not ask for the system menu on a '$layout' keyboard"
    x_poll x_has_popup || x_fail "Alt+Space did not open the system menu on a '$layout' keyboard"
    xdotool key Escape
    x_poll x_no_popup || x_fail "Esc did not close the system menu"
  fi
done
setxkbmap us

xdotool key alt+F4
x_wait_line probe '^quit' || x_fail "Alt+F4 did not close the probe"
[[ $with_wm == wm ]] || x_has_line probe '^syscommand F060' || x_fail "Alt+F4 did not reach the probe as SC_CLOSE"

# --- the program's own menu: Alt+H opens Help, then A the About box -----------------------------
x_start_program vmr "$vmr"
x_poll x_has_window Vistamere || x_fail "the main window 'Vistamere' did not appear"
eval "$(xdotool getwindowgeometry --shell "$(x_window_named Vistamere)")"
xdotool mousemove --sync $((X + 100)) $((Y + 200)) click 1
xdotool key alt+h
sleep 0.2
xdotool key a
x_poll x_has_window About || x_fail "Alt+H then A did not open the About box"
xdotool key Escape
x_poll x_no_window About || x_fail "Esc did not close the About box"
xdotool key alt+F4
x_poll gone "$vmr_pid" || x_fail "Alt+F4 did not end the program"
wait "$vmr_pid"
code=$?
[[ $code -eq 0 ]] || x_fail "the program ended with exit code $code"
echo "PASS: typing on US and French keyboards, Alt+Space, Alt+F4, Alt+H then A${with_wm:+ (under openbox)}"
