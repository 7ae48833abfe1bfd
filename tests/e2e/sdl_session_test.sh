#!/usr/bin/env bash
# The program on a real X display: Xvfb for the screen, xdotool for a person's keys and
# clicks, ImageMagick's import for a screenshot of the whole screen.
#   sdl_session_test.sh VMR_EXECUTABLE
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
vmr=$1
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool import convert compare
x_start_server 1024x768
x_start_program vmr "$vmr"

x_poll x_has_window Vistamere || x_fail "the main window 'Vistamere' did not appear"
main=$(x_window_named Vistamere)
[[ -n $main ]] || x_fail "the main window 'Vistamere' went again as soon as it appeared"
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window at $X,$Y size ${WIDTH}x$HEIGHT"
main_x=$X main_y=$Y

# The main window as it stands before the menu and the About box cover part of it: two
# screenshots in a row that agree. Each sync shows only what changed, so what they hid must
# come back from the desktop's exposure of it.
main_region="${WIDTH}x${HEIGHT}+${X}+${Y}"
same_region() { compare -metric AE "$1[$main_region]" "$2[$main_region]" null: >/dev/null 2>&1; }
settled() {
  x_screenshot "$work/main-before.png" && sleep 0.2 && x_screenshot "$work/main-again.png" &&
    same_region "$work/main-before.png" "$work/main-again.png"
}
x_poll settled || x_fail "the main window's pixels did not settle"

# --- the About box from the menu: a click on "Help" in the menu bar, then A for About... ---
# The menu bar lies right below the caption; "&Help" is its first title.
x_note_popups
xdotool mousemove --sync $((main_x + 20)) $((main_y + 30)) click 1
x_poll x_has_popup || x_fail "the Help menu did not open on a click on its title"
xdotool key a
x_poll x_has_window About || x_fail "the About box did not open from the menu (Help, About...)"
about=$(x_window_named About)
eval "$(xdotool getwindowgeometry --shell "$about")"
echo "About box at $X,$Y size ${WIDTH}x$HEIGHT"

# What the screen shows, once the About box is painted: its active caption and its white
# client area.
about_painted() {
  x_screenshot "$work/screen.png" || return 1
  caption=$(x_pixel "$work/screen.png" $((X + WIDTH / 2)) $((Y + 6)))
  client=$(x_pixel "$work/screen.png" $((X + 8)) $((Y + HEIGHT - 8)))
  [[ $caption == 000080 && $client == FFFFFF ]]
}
caption= client=
if ! x_poll about_painted; then
  [[ -s $work/screen.png ]] || x_fail "import could not take a screenshot"
  [[ $caption == 000080 ]] || x_fail "the About box's caption is #$caption, not the active caption's #000080"
  x_fail "the About box's client area is #$client, not white"
fi

# Esc closes it; the main window stays.
xdotool key Escape
x_poll x_no_window About || x_fail "Esc did not close the About box"
x_has_window Vistamere || x_fail "the main window went with the About box"
restored() { x_screenshot "$work/main-after.png" && same_region "$work/main-before.png" "$work/main-after.png"; }
x_poll restored || x_fail "the main window did not show again exactly as before the menu and the About box covered it"

# --- the end: Alt+F4 on the main window ----------------------------------------------------
xdotool mousemove --sync $((main_x + 100)) $((main_y + 8)) click 1
xdotool key alt+F4
x_poll bash -c "! kill -0 $vmr_pid 2>/dev/null" || x_fail "Alt+F4 did not end the program"
wait "$vmr_pid"
code=$?
[[ $code -eq 0 ]] || x_fail "the program ended with exit code $code"
echo "PASS: main window, About box from the menu, its screenshot, Esc, Alt+F4, exit 0"
