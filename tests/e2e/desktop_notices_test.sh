#!/usr/bin/env bash
# What the desktop does that the program cannot help is said at start on standard error:
# another screen saver or locker (one that marks the X root window, or the screen saver
# service on the session bus), and a Wayland session. A plain X desktop gets no notice.
#   desktop_notices_test.sh HOLD_PROBE X_PEER PROGRAM_DIR
# Exit 0 when every notice came where it should, 1 on a failure, 77 (skipped) when a tool
# is missing.
probe=$1
x_peer=$2
program_dir=$3
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool
x_start_server 1024x768
echo quit >"$work/commands"

# Runs the probe to its end (it quits at its first tick); its standard error in NAME.txt.
run_probe() {
  local name=$1
  x_start_program "$name" "$probe" --program-dir="$program_dir" -- command-file="$work/commands"
  x_wait_line "$name" '^quit$' || x_fail "the probe ($name) did not run to its end"
}
notices() { x_lines "$1" '^hold_probe: '; }

run_probe plain
[[ $(notices plain) -eq 0 ]] || x_fail "a plain X desktop got a notice"

if command -v dbus-daemon >/dev/null; then
  x_spawn bus dbus-daemon --session --nofork --nopidfile --print-address=1
  x_wait_line bus '^unix:' || x_fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.txt")
  x_spawn owner "$x_peer" own-name org.freedesktop.ScreenSaver
  x_wait_line owner '^owned$' || x_fail "the screen saver service name could not be owned"
  run_probe service
  x_has_line service '^hold_probe: another screen saver or screen locker is running \(org\.freedesktop\.ScreenSaver on the session bus\): it may blank or lock the screen on its own timer, before Vistamere.s photos or over them$' ||
    x_fail "no notice of the screen saver service on the session bus"
  unset DBUS_SESSION_BUS_ADDRESS
else
  echo "note: dbus-daemon is not installed, the session bus is left out"
fi

export WAYLAND_DISPLAY=wayland-test
run_probe wayland
x_has_line wayland '^hold_probe: this is a Wayland session: ' || x_fail "no notice of the Wayland session"
unset WAYLAND_DISPLAY

"$x_peer" root-property _SCREENSAVER_VERSION
run_probe marked
x_has_line marked '^hold_probe: another screen saver or screen locker is running \(the _SCREENSAVER_VERSION property on the X root window\)' ||
  x_fail "no notice of the screen saver that marked the root window"
[[ $(notices marked) -eq 1 ]] || x_fail "more than the one notice on a marked root window"
echo "PASS: notices of another screen saver (root window, session bus) and of Wayland, none otherwise"
