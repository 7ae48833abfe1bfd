#!/usr/bin/env bash
# Moving a window by its caption on a real X display. Without a window manager the program
# moves it itself: an outline follows the pointer over every window (another program's
# too) while the window stays, and the window goes where the outline is at the release.
# Whether a manager runs is asked at each drag: once openbox has started, it moves the
# window (the window follows the pointer at once, no outline of ours); once it has gone,
# the program moves it again.
#   caption_move_test.sh DESK_PROBE X_PEER VMR
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool xwininfo xprop import convert openbox
x_start_server 1024x768

# Where the probe's window lies, as the X server says (the frame's, under a manager).
window_at() {
  xwininfo -id "$(x_window_named "Desk Probe")" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
is_at() { [[ $(window_at) == "$1 $2" ]]; }
# The outline is a grey of alternate black and white pixels: two neighbours on it differ,
# each black or white.
outline_at() {
  local a b
  a=$(x_pixel "$work/screen.png" "$1" "$2")
  b=$(x_pixel "$work/screen.png" $(($1 + 1)) "$2")
  [[ $a != "$b" && ($a == 000000 || $a == FFFFFF) && ($b == 000000 || $b == FFFFFF) ]]
}

# Another program's window, where the outline will pass over it.
x_spawn peer "$x_peer" record --name=Peer --geometry=300x200+500+300 --color=3080ff
x_wait_line peer '^ready' || x_fail "the peer window did not appear"
x_start_program probe "$probe" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_poll x_has_window "Desk Probe" || x_fail "the probe's window did not appear"
x_poll is_at 100 80 || x_fail "the probe's window is not at 100 80 but at $(window_at)"

# Press on the caption (100 + 100, 80 + 10), two moves, release: the window ends 350 right
# and 260 down of where it was.
drag_without_manager() {
  local from_x=$1 from_y=$2
  xdotool mousemove --sync $((from_x + 100)) $((from_y + 10)) mousedown 1
  xdotool mousemove --sync $((from_x + 200)) $((from_y + 100))
  xdotool mousemove --sync $((from_x + 450)) $((from_y + 270))
  local left=$((from_x + 350)) top=$((from_y + 260))
  # The outline's top edge, over the peer's window (500..800, 300..500) and over the bare
  # desktop; the window has not moved.
  # A person's drag goes on moving; on a loaded machine the first moves can pass before the
  # drag has taken the pointer, so each look nudges the pointer a pixel and back.
  shows_outline() {
    xdotool mousemove --sync $((from_x + 451)) $((from_y + 271)) mousemove --sync $((from_x + 450)) $((from_y + 270))
    x_screenshot "$work/screen.png" && outline_at $((left + 100)) $((top + 1)) && outline_at $((left + 20)) $((top + 1))
  }
  if ! x_poll shows_outline; then
    xdotool mouseup 1
    x_fail "no outline over the other windows during the drag (at $left $top:" \
      "#$(x_pixel "$work/screen.png" $((left + 100)) $((top + 1))))"
  fi
  is_at "$from_x" "$from_y" || { xdotool mouseup 1; x_fail "the window moved during the drag, to $(window_at)"; }
  xdotool mouseup 1
  x_poll is_at "$left" "$top" || x_fail "the window is not at the drop point $left $top but at $(window_at)"
  x_screenshot "$work/screen.png"
  outline_at $((left + 100)) $((top + 1)) && x_fail "the outline stayed after the release"
  [[ $(x_pixel "$work/screen.png" $((from_x + 20)) $((from_y + 80))) == 000000 ]] ||
    x_fail "the window's old place was not cleared"
}

# --- no window manager ---------------------------------------------------------------------
drag_without_manager 100 80

# --- openbox starts: it moves the window, live --------------------------------------------
x_start_wm
x_poll x_managed "$(x_window_named "Desk Probe")" || x_fail "openbox did not take the probe's window"
read -r wm_x wm_y <<<"$(window_at)"
xdotool mousemove --sync $((wm_x + 100)) $((wm_y + 10)) mousedown 1
xdotool mousemove --sync $((wm_x + 50)) $((wm_y + 40))
xdotool mousemove --sync $((wm_x - 200)) $((wm_y - 100))
moved_live() { [[ $(window_at) != "$wm_x $wm_y" ]]; }
x_poll moved_live || { xdotool mouseup 1; x_fail "under openbox the window did not follow a drag by its caption"; }
xdotool mouseup 1
sleep 0.5

# --- openbox goes: the program moves it again. The root still names openbox's check window,
# which is gone with it: no manager runs.
kill "$openbox_pid"
wait "$openbox_pid" 2>/dev/null
sleep 0.5
read -r x y <<<"$(window_at)"
drag_without_manager "$x" "$y"
echo "PASS: without a window manager the outline showed over other windows and the window went to the drop" \
  "point; openbox moved it while it ran"
