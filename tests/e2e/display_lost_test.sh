#!/usr/bin/env bash
# The X server goes away while the full-screen window is shown: the program ends at once,
# says why on standard error, and saves its changed settings as at the end of a session,
# leaving a whole WIN.INI.
#   display_lost_test.sh HOLD_PROBE X_PEER PROGRAM_DIR
# Exit 0 when it ended so, 1 on a failure, 77 (skipped) when a tool is missing.
probe=$1
x_peer=$2
program_dir=$3
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool
x_start_server 1024x768

x_start_program probe "$probe" --program-dir="$program_dir" -- command-file="$work/commands"
x_wait_line probe '^ready' || x_fail "the probe did not start"
x_probe_do dirty
x_probe_do show
x_wait_line probe '^shown$' || x_fail "the full-screen window was not shown"
display=$DISPLAY

kill "$x_server_pid"
wait "$x_server_pid" 2>/dev/null
x_server_pid=
x_poll bash -c "! kill -0 $probe_pid 2>/dev/null" || x_fail "the probe did not end when the X server went away"
wait "$probe_pid"
code=$?
[[ $code -eq 0 ]] || x_fail "the probe ended with exit code $code"
x_has_line probe "^hold_probe: the X display $display went away: ending as at the end of a Windows session \\(changed settings are saved\\)$" ||
  x_fail "no message on standard error says that the X display went away"
x_has_line probe '^endsession$' || x_fail "the session did not end as Windows ends it"
expected=$'[HoldProbe]\nSaved=yes\nDelay=7\nDisplay=2004'
[[ $(tr -d '\r' <"$work/windows/WIN.INI") == "$expected" ]] ||
  x_fail "WIN.INI is not what the session's end wrote: $(cat "$work/windows/WIN.INI")"
# No half-written copy beside it (the lock file stays, as it always does).
leftovers=$(find "$work/windows" -mindepth 1 ! -name WIN.INI ! -name WIN.INI.lock)
[[ -z $leftovers ]] || x_fail "files were left beside WIN.INI: $leftovers"
echo "PASS: the lost X display ended the program with a message and a whole WIN.INI"
