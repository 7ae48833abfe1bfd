#!/usr/bin/env bash
# Two monitors, the primary one on the right: the program's screen is the primary monitor
# (its size is HORZRES and VERTRES, its corners are the hot corners), and while the
# full-screen window covers it the other monitor is covered in black, where a move of the
# pointer counts as one at the screen's edge. Monitors that change meanwhile (one grows,
# the primary grows over the other) are covered too, under the full-screen window.
#   monitors_test.sh HOLD_PROBE X_PEER PROGRAM_DIR
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
program_dir=$3
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool import convert
x_start_server 1440x600
"$x_peer" monitors left:640x480+0+0 right:800x600+640+0* || x_fail "the X server took no monitors"

x_spawn peer "$x_peer" record --name=Peer --geometry=300x200+100+100 --color=00ff00 --focus
x_wait_line peer '^ready' || x_fail "the peer window did not appear"
# Below the left monitor, until it grows.
x_spawn low "$x_peer" record --name=Low --geometry=300x80+100+500 --color=ff0000
x_wait_line low '^ready' || x_fail "the second peer window did not appear"
x_start_program probe "$probe" --program-dir="$program_dir" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_has_line probe '^screen 800 600$' || x_fail "HORZRES and VERTRES are not the primary monitor's 800 x 600"

# Cursor positions count from the primary monitor's top-left corner.
xdotool mousemove --sync 1439 0
x_wait_line probe '^cursor 799 0$' || x_fail "the primary monitor's top-right pixel is not (799, 0)"
xdotool mousemove --sync 1439 599
x_wait_line probe '^cursor 799 599$' || x_fail "the primary monitor's bottom-right pixel is not (799, 599)"
xdotool mousemove --sync 200 200
x_wait_line probe '^cursor -440 200$' || x_fail "the pointer over the other monitor is not left of the screen"
xdotool windowfocus --sync "$(awk '/^ready/ {print $2; exit}' "$work/peer.txt")"

x_probe_do show
x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown"
x_poll x_screen_shows 0000FF 645 5 1435 595 1000 300 ||
  x_fail "the full-screen window does not cover the primary monitor"
x_poll x_screen_shows 000000 200 200 5 5 635 475 ||
  x_fail "the other monitor is not covered in black (at the peer: $(x_pixel "$work/screen.png" 200 200))"
sleep 0.3
x_has_line probe '^fs move' && x_fail "showing the windows under a pointer at rest made a mouse move"

peer_keys=$(x_lines peer '^(key|button) ')
xdotool mousemove --sync 210 250
x_wait_line probe '^fs move 0 250$' || x_fail "a move over the other monitor did not count at the screen's left edge"
# Straight along the edge too.
moves=$(x_lines probe '^fs move')
xdotool mousemove --sync 260 250
x_wait_count probe '^fs move' $((moves + 1)) || x_fail "a move along the edge over the other monitor was no move"
xdotool click 1
xdotool key h
x_wait_line probe '^fs key 72$' || x_fail "a key did not reach the full-screen window"
x_has_line probe '^fs button$' || x_fail "a click over the other monitor did not reach the full-screen window"
[[ $(x_lines peer '^(key|button) ') -eq $peer_keys ]] || x_fail "input over the other monitor reached the program there"

# The left monitor grows over the second peer window and the primary one over the left one.
x_screen_shows FF0000 200 540 || x_fail "the second peer window was covered before its monitor was there"
"$x_peer" monitors left:640x600+0+0 right:1000x600+440+0* || x_fail "the X server took no new monitors"
x_poll x_screen_shows 000000 200 540 5 595 500 300 ||
  x_fail "the grown monitor was not covered (at the second peer: $(x_pixel "$work/screen.png" 200 540))"
x_screen_shows 0000FF 645 5 1435 595 1000 300 || x_fail "the new covers hid the full-screen window"
[[ $(x_lines peer '^(key|button) ') -eq $peer_keys ]] || x_fail "input reached the program on the other monitor"

x_probe_do hide
x_wait_line probe '^hidden$' || x_fail "the full-screen window did not hide"
x_poll x_screen_shows 00FF00 200 200 || x_fail "the other monitor's window does not show again"
x_poll x_screen_shows FF0000 200 540 || x_fail "the second peer window does not show again"
echo "PASS: the primary monitor is the screen; the other one covered in black while shown, and again as it changed"
