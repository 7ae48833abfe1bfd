#!/usr/bin/env bash
# The X server's own screen saver waits while the full-screen window is shown: showing
# photos is no input, and without that the X server would blank them after its timeout.
#   screen_saver_test.sh HOLD_PROBE X_PEER PROGRAM_DIR
# Exit 0 when it held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
program_dir=$3
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool import convert
x_start_server 1024x768
saver_is() { [[ $("$x_peer" saver-state) == "$1" ]]; }

x_start_program probe "$probe" --program-dir="$program_dir" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"

# The X server's screen saver does come on here, after its timeout without input.
"$x_peer" saver-timeout 1
xdotool mousemove 10 10
x_poll saver_is on || x_fail "the X screen saver never came on with a 1 s timeout"

"$x_peer" saver-timeout 5
xdotool mousemove 20 20
x_poll saver_is off || x_fail "the X screen saver did not go off on a pointer move"
x_probe_do show
x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown"
for second in $(seq 10); do
  sleep 1
  saver_is off || x_fail "the X screen saver came on ${second} s after the full-screen window was shown"
done
x_screen_shows 0000FF 512 384 5 5 || x_fail "the full-screen window is not on the screen after 10 s"

# Hidden again, the X server's timer runs again (a short one, to find it sooner).
x_probe_do hide
x_wait_line probe '^hidden$' || x_fail "the full-screen window did not hide"
"$x_peer" saver-timeout 1
x_poll saver_is on || x_fail "the X screen saver did not come back after the window hid"
echo "PASS: no X screen saver for 10 s while shown (5 s timeout), back after"
