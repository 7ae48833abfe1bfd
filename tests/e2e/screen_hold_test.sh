#!/usr/bin/env bash
# The full-screen window on a real X display holds it: nothing typed, clicked, scrolled or
# switched with Alt+Tab reaches another program while it is shown, and everything does again
# once it hides. The other program holds the X focus and lies under the pointer, as a user's
# editor would when the screen saver starts.
#   screen_hold_test.sh HOLD_PROBE X_PEER PROGRAM_DIR [wm]
# With "wm", openbox manages the windows, a dock panel lies along the top and another
# program has a full-screen window of its own.
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
program_dir=$3
with_wm=${4:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool import convert
x_start_server 1024x768
[[ $with_wm == wm ]] && x_start_wm


# --- the desktop: another program with the focus, and a panel under a window manager ------
if [[ $with_wm == wm ]]; then
  x_spawn full "$x_peer" record --name=Full --fullscreen --color=ffff00
  x_wait_line full '^ready' || x_fail "the other full-screen window did not appear"
  x_spawn dock "$x_peer" dock --name=Dock --geometry=1024x40+0+0 --color=ff00ff
  x_wait_line dock '^ready' || x_fail "the dock did not appear"
  x_spawn other "$x_peer" record --name=Other --geometry=200x100+100+500 --color=00ff00
  x_wait_line other '^ready' || x_fail "the second window did not appear"
fi
x_spawn peer "$x_peer" record --name=Peer --geometry=300x200+500+300 --color=3080ff
x_wait_line peer '^ready' || x_fail "the peer window did not appear"
peer_window=$(awk '/^ready/ {print $2; exit}' "$work/peer.txt")

x_start_program probe "$probe" --program-dir="$program_dir" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_wait_line probe '^screen 1024 768$' || x_fail "HORZRES and VERTRES are not the screen's 1024 x 768"

# The user goes back to the other program: a click under a window manager, the focus set
# directly without one.
xdotool mousemove --sync 650 420
if [[ $with_wm == wm ]]; then xdotool click 1; else xdotool windowfocus --sync "$peer_window"; fi
xdotool key a
x_wait_line peer '^key a$' || x_fail "the peer did not get a key while it had the focus"

# --- input in another program is activity, and the pointer is seen over it ------------------
activity_before=$(x_lines probe '^activity$')
xdotool key b
x_wait_count probe '^activity$' $((activity_before + 1)) || x_fail "varnoke saw no key typed into the other program"
xdotool mousemove --sync 700 450
x_wait_line probe '^cursor 700 450$' || x_fail "GetCursorPos does not follow the pointer over the other program"

# --- shown: it covers everything and holds every key and button ---------------------------
peer_keys=$(x_lines peer '^(key|button) ')
other_focus=$(x_lines other '^focus-in')
x_probe_do show
x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown"
covered() { x_screen_shows 0000FF 650 420 5 5 1018 5 5 760 1018 760 150 550 512 20; }
x_poll covered || x_fail "the full-screen window does not cover the whole screen (screen.png at $(x_pixel "$work/screen.png" 650 420) over the peer)"
sleep 0.3
x_has_line probe '^fs move' && x_fail "showing the window under a pointer at rest made a mouse move"
[[ $("$x_peer" cursor-state) == hidden ]] || x_fail "the pointer shows over the full-screen window"
x_poll x_input_held || x_fail "the keyboard and pointer are not grabbed ($("$x_peer" try-grab))"

xdotool key c
xdotool click 1
xdotool click 4
xdotool click 5
xdotool key alt+Tab
xdotool key alt+F4
xdotool mousemove --sync 720 470
x_wait_line probe '^fs key 67$' || x_fail "a key did not reach the full-screen window"
x_wait_line probe '^fs syskey 9$' || x_fail "Alt+Tab did not reach the full-screen window"
x_wait_line probe '^fs move 720 470$' || x_fail "a mouse move did not reach the full-screen window"
x_has_line probe '^fs button$' || x_fail "a click did not reach the full-screen window"
[[ $(x_lines peer '^(key|button) ') -eq $peer_keys ]] || x_fail "keys or clicks reached the other program"
[[ $(x_lines other '^focus-in') -eq $other_focus ]] || x_fail "Alt+Tab reached the window manager"

# --- a system-modal dialog over it takes the keyboard and shows the pointer ---------------
x_probe_do dialog
x_wait_line probe '^dialog open$' || x_fail "the dialog did not open"
# Its caption, active, lies over the blue full-screen window.
x_poll x_screen_shows 000080 100 88 350 88 || x_fail "the dialog does not show above the full-screen window"
[[ $("$x_peer" cursor-state) == shown ]] || x_fail "the pointer is hidden while the dialog is open"
x_poll x_input_held || x_fail "the keyboard and pointer are not grabbed while the dialog is open"
xdotool type xyz
x_probe_do close-dialog
x_wait_line probe '^dialog text xyz$' || x_fail "what was typed did not reach the dialog ($(grep '^dialog text' "$work/probe.txt"))"
[[ $("$x_peer" cursor-state) == hidden ]] || x_fail "the pointer shows again after the dialog"
[[ $(x_lines peer '^(key|button) ') -eq $peer_keys ]] || x_fail "keys typed into the dialog reached the other program"

# --- hidden: the desktop is as it was --------------------------------------------------------
x_probe_do hide
x_wait_line probe '^hidden$' || x_fail "the full-screen window did not hide"
x_poll bash -c "[[ \$('$x_peer' try-grab) == 'keyboard taken pointer taken' ]]" || x_fail "the grabs were not released"
xdotool key d
xdotool click 1
x_wait_line peer '^key d$' || x_fail "a key did not reach the other program after the window hid"
x_wait_line peer '^button 1$' || x_fail "a click did not reach the other program after the window hid"
x_poll x_screen_shows 3080FF 650 420 || x_fail "the other program's window does not show again"

# --- a grab another program holds is taken as soon as it lets go -------------------------
x_spawn grabber "$x_peer" grab-keyboard 1500
x_wait_line grabber '^grabbed$' || x_fail "the other program could not grab the keyboard"
x_probe_do show
x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown a second time"
x_wait_line grabber '^released$' || x_fail "the other program did not let go of the keyboard"
x_poll x_input_held || x_fail "the keyboard was not grabbed once the other program let go of it"
peer_keys=$(x_lines peer '^(key|button) ')
xdotool key e
x_wait_line probe '^fs key 69$' || x_fail "the keyboard was not grabbed once the other program let go of it"
[[ $(x_lines peer '^(key|button) ') -eq $peer_keys ]] || x_fail "a key reached the other program after its grab ended"
x_probe_do hide
x_wait_line probe '^hidden$' || x_fail "the full-screen window did not hide a second time"

# --- shown and grabbed at once, while a photo is expanded, and the picture shown ------------
if [[ -f $program_dir/VMR001.IMJ ]]; then
  peer_keys=$(x_lines peer '^(key|button) ')
  x_probe_do show-decode
  x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown for the decode"
  x_poll x_screen_shows FF8000 650 420 5 5 || x_fail "what was drawn before the decode does not show during it"
  xdotool key f
  x_wait_line probe '^decoded ' || x_fail "the decode did not end"
  x_has_line probe '^decode key 70$' || x_fail "a key typed during the decode did not reach the program"
  [[ $(x_lines peer '^(key|button) ') -eq $peer_keys ]] || x_fail "a key typed during the decode reached the other program"
else
  echo "note: no sample photo in $program_dir, the decode step is left out"
fi

# --- destroyed while shown (at the end of a session): the desktop is given back too -------
x_probe_do show
x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown a last time"
x_probe_do destroy
x_wait_line probe '^destroyed$' || x_fail "the full-screen window was not destroyed"
# The probe says so before the host has given the desktop back.
x_poll bash -c "[[ \$('$x_peer' try-grab) == 'keyboard taken pointer taken' ]]" ||
  x_fail "the grabs were not released after the window was destroyed"
xdotool key g
x_wait_line peer '^key g$' || x_fail "a key did not reach the other program after the window was destroyed"

x_probe_do quit
x_wait_line probe '^quit$' || x_fail "the probe did not end"
echo "PASS: covered, held, dialog on top, given back, grab retried${with_wm:+, under openbox}"
