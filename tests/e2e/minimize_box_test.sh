#!/usr/bin/env bash
# The minimise box on a real X display: it shows pressed while the button holds it, and
# every single click on it minimises, however soon it follows the one before.
#   minimize_box_test.sh DESK_PROBE X_PEER VMR [wm]
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
with_wm=${4:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool import convert
x_start_server 1024x768
[[ $with_wm == wm ]] && x_start_wm

# A quicker poll than x_poll's: a click takes a few milliseconds to come through.
quick_poll() {
  local give_up=$((SECONDS + patience))
  until "$@"; do
    ((SECONDS < give_up)) || return 1
    sleep 0.01
  done
}

x_start_program probe "$probe" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_poll x_has_window "Desk Probe" || x_fail "the probe's window did not appear"
eval "$(xdotool getwindowgeometry --shell "$(x_window_named "Desk Probe")")"
# The box sits in the caption's right end, inside the 4-pixel frame: 18 pixels square.
box_left=$((X + WIDTH - 4 - 18)) box_top=$((Y + 4))
box_x=$((box_left + 9)) box_y=$((box_top + 9))

# --- held: the box shows pressed (its top edge in the shadow's grey, not white) ---------------
box_edge() { x_screenshot "$work/screen.png" && [[ $(x_pixel "$work/screen.png" $((box_left + 4)) "$box_top") == "$1" ]]; }
x_poll box_edge FFFFFF || x_fail "the minimise box does not show raised (its top edge is #$(x_pixel "$work/screen.png" $((box_left + 4)) "$box_top"))"
xdotool mousemove --sync "$box_x" "$box_y" mousedown 1
x_poll box_edge 808080 || { xdotool mouseup 1; x_fail "the minimise box does not show pressed while the button holds it"; }
# Off the box it comes up again; back over it, down again.
xdotool mousemove --sync $((box_x - 60)) "$box_y"
x_poll box_edge FFFFFF || { xdotool mouseup 1; x_fail "the minimise box still shows pressed with the pointer off it"; }
xdotool mousemove --sync "$box_x" "$box_y"
x_poll box_edge 808080 || { xdotool mouseup 1; x_fail "the minimise box does not show pressed again back under the pointer"; }
xdotool mouseup 1
x_wait_count probe '^minimized$' 1 || x_fail "releasing the button over the box did not minimise"
x_probe_do restore
x_wait_count probe '^restored$' 2 || x_fail "the probe was not restored"
x_poll x_has_window "Desk Probe" || x_fail "the probe's window did not come back"

# --- 50 single clicks, press and release 30 ms apart, each one minimising -----------------
x_probe_do bounce
x_wait_line probe '^bouncing' || x_fail "the probe did not take the bounce command"
# The pointer stays on the box (a --sync move to where it already is waits for a move).
for ((i = 2; i <= 51; i++)); do
  xdotool mousedown 1
  sleep 0.03
  xdotool mouseup 1
  quick_poll x_count_reaches probe '^minimized$' "$i" || x_fail "click $((i - 1)) of 50 on the minimise box did not minimise"
  quick_poll x_count_reaches probe '^restored$' $((i + 1)) || x_fail "the probe did not restore itself after click $((i - 1))"
done
echo "PASS: the minimise box shows pressed while held, and 50 of 50 single clicks minimised${with_wm:+ (under openbox)}"
