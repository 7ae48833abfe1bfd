#!/usr/bin/env bash
# varnoke sees input made in another program through whatever the X server offers: XInput2
# raw events, else the screen saver extension's idle time; with neither it sees only input
# in the program's own windows.
#   activity_sources_test.sh HOLD_PROBE X_PEER PROGRAM_DIR
# Exit 0 when every source behaved, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
program_dir=$3
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool

# Starts the probe as NAME with the source VARNOKE_SOURCE asks for, next to a focused peer.
start_probe() {
  local name=$1
  export VARNOKE_SOURCE=$2
  : >"$work/commands"
  x_start_program "$name" "$probe" --program-dir="$program_dir" -- command-file="$work/commands"
  x_wait_line "$name" '^ready' || x_fail "the probe ($name) did not start"
  unset VARNOKE_SOURCE
  xdotool windowfocus --sync "$peer_window"
  # The input of the start is reported and done with.
  sleep 0.5
}
stop_probe() {
  x_probe_do quit
  x_wait_line "$1" '^quit$' || x_fail "the probe ($1) did not end"
}
# A key typed into the peer is activity for the probe NAME.
peer_key_is_activity() {
  local name=$1 before
  before=$(x_lines "$name" '^activity$')
  xdotool key k
  x_wait_count "$name" '^activity$' $((before + 1))
}
start_peer() {
  x_spawn peer "$x_peer" record --name=Peer --geometry=300x200+500+300 --focus
  x_wait_line peer '^ready' || x_fail "the peer window did not appear"
  peer_window=$(awk '/^ready/ {print $2; exit}' "$work/peer.txt")
  xdotool mousemove --sync 650 400
}

x_start_server 1024x768
start_peer
for source in raw idle; do
  start_probe "$source" "$source"
  peer_key_is_activity "$source" || x_fail "with the source '$source', varnoke saw no key typed into another program"
  stop_probe "$source"
done

# With neither source, a key elsewhere is no activity; a key in the probe's own window is.
start_probe none none
before=$(x_lines none '^activity$')
xdotool key k
sleep 1
[[ $(x_lines none '^activity$') -eq $before ]] || x_fail "without a source, a key typed into another program was activity"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Hold Probe$' | head -n1)"
xdotool key k
x_wait_count none '^activity$' $((before + 1)) || x_fail "without a source, a key in the program's own window was no activity"
# A notch of the mouse wheel over the program's own window is activity too.
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Hold Probe$' | head -n1)")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 1.5
before=$(x_lines none '^activity$')
xdotool click 5
x_wait_count none '^activity$' $((before + 1)) || x_fail "without a source, a wheel notch in the program's own window was no activity"
stop_probe none

# A server without the screen saver extension: asking for its idle time gets nothing.
kill "$peer_pid"
kill "$x_server_pid"
wait "$x_server_pid" 2>/dev/null
x_start_server 1024x768 -extension MIT-SCREEN-SAVER
start_peer
start_probe no_saver idle
before=$(x_lines no_saver '^activity$')
xdotool key k
sleep 1
[[ $(x_lines no_saver '^activity$') -eq $before ]] || x_fail "with no screen saver extension, the idle time reported activity"
stop_probe no_saver
echo "PASS: raw events and idle time see other programs' input; with neither only the program's own"
