#!/usr/bin/env bash
# The help window on a real X display: it opens beside the main window wherever that stands,
# the mouse wheel scrolls its text and back, a click on the main window brings that over it,
# and Alt+F4 with the help open ends the program at once.
#   sdl_help_test.sh VMR_EXECUTABLE X_PEER [wm]   (wm: under openbox)
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
vmr=$1
x_peer=$2
use_wm=${3:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool import convert compare
x_start_server 1024x768
[[ $use_wm == wm ]] && x_start_wm
x_start_program vmr "$vmr"

x_poll x_has_window Vistamere || x_fail "the main window did not appear"
main=$(x_window_named Vistamere)
x_poll x_screen_shows 000080 120 28 || x_fail "the main window's caption is not shown active"

# The main window moved away from where the help window would open by default.
xdotool windowmove --sync "$main" 200 150
at_place() { eval "$(xdotool getwindowgeometry --shell "$1")" && [[ $X == "$2" && $Y == "$3" ]]; }
x_poll at_place "$main" 200 150 || x_fail "the main window did not move to 200,150"
x_poll x_screen_shows 000080 300 158 || x_fail "the moved main window is not drawn at 200,150"

# Help > Index from the keyboard: Alt alone reaches the menu bar.
xdotool key alt
sleep 0.2
xdotool key h i
x_poll x_has_window "Vistamere Help" || x_fail "Help > Index opened no help window"
help=$(x_window_named "Vistamere Help")
x_poll at_place "$help" 220 170 || x_fail "the help window is not at its owner's top-left plus 20,20"
# The settings controls, a topic taller than the window.
x_poll x_screen_shows 008000 300 336 || x_fail "the help window shows no link where the first one belongs"
xdotool mousemove --sync 300 336 click 1
x_poll x_screen_shows C0C0C0 690 290 || x_fail "the settings controls topic shows no scroll bar"

# The text area, right of the buttons and left of the scroll bar, before and after the wheel.
text_area() { x_screenshot "$work/screen.png" && convert "$work/screen.png" -crop 400x300+240+230 +repage "$1"; }
same_picture() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
differs_from() { text_area "$work/now.png" && ! same_picture "$work/now.png" "$1"; }
equals() { text_area "$work/now.png" && same_picture "$work/now.png" "$1"; }
x_poll text_area "$work/top.png" || x_fail "no screenshot of the help text"
xdotool mousemove --sync 400 350
xdotool click 5 click 5
x_poll differs_from "$work/top.png" || x_fail "the wheel turned down did not scroll the help text"
xdotool click 4 click 4
x_poll equals "$work/top.png" || x_fail "the wheel turned up again did not scroll the help text back to its top"

# A click on the strip of the main window left of the help window brings the main window
# over it: its Ok button shows where the help text was.
ok_button_shown() { x_screen_shows C0C0C0 500 258 515 258 500 262; }
ok_button_shown && x_fail "the main window's Ok button shows through the help window"
xdotool mousemove --sync 210 300 click 1
x_poll ok_button_shown || x_fail "a click on the main window left it under the help window"

# Alt+F4 with the help window still open: the program ends well within the patience given.
x_poll x_screen_shows 000080 300 158 || x_fail "the main window is not active after the click"
started=$(date +%s%N)
xdotool key alt+F4
x_poll bash -c "! kill -0 $vmr_pid 2>/dev/null" || x_fail "Alt+F4 did not end the program"
wait "$vmr_pid"
code=$?
echo "ended $((($(date +%s%N) - started) / 1000000)) ms after Alt+F4 (as seen by this script's polling)"
[[ $code -eq 0 ]] || x_fail "the program ended with exit code $code"
echo "PASS"
