#!/usr/bin/env bash
# Starting with the desktop, as a user meets it: Vistamere installed by scripts/install.sh
# into a prefix and home of the test's own, Autoload ticked in its settings, then the
# desktop's start-up (dex running the autostart folder) on an X display: the screen saver comes
# up minimised, as its icon. With Autoload unticked, the next start-up starts nothing.
#   autostart_test.sh SOURCE_DIR BUILD_DIR X_PEER [wm]      (wm: under openbox)
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
source "$(dirname "$0")/x_session_lib.sh"

source_dir=$1
build_dir=$2
x_peer=$3
use_wm=${4:-}
x_require Xvfb xdotool xprop import convert dex

prefix=$work/prefix
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$home XDG_RUNTIME_DIR=$work/runtime
unset XDG_CONFIG_HOME XDG_DATA_HOME WIN16_WINDOWS_DIR
"$source_dir/scripts/install.sh" --prefix="$prefix" --build-dir="$build_dir" >"$work/install.txt" 2>&1 ||
  x_fail "install.sh ended with $?"
win_ini=$home/.config/vistamere/WIN.INI

# Clicks the Autoload box once, in a headless run of the installed program.
click_autoload() {
  printf 'click-control 2016\n' >"$work/click.txt"
  "$prefix/bin/vmr" --host=headless --script="$work/click.txt" >/dev/null 2>"$work/headless.txt" ||
    x_fail "the headless run that clicks Autoload ended with $?"
}

# The desktop starts: dex runs what the autostart folder holds, and waits for it (the loader).
desktop_start() {
  dex --autostart --wait --search-paths "$home/.config/autostart" >"$work/dex.txt" 2>&1 || x_fail "dex ended with $?"
}

window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
size_is() { [[ $(window_size "$1") == "$2" ]]; }

click_autoload
grep -q $'^LOAD=C:\\\\VMR\\\\VMR.EXE ' "$win_ini" || x_fail "Autoload did not put the program on the LOAD line"

x_start_server 1024x768
[[ $use_wm == wm ]] && x_start_wm
desktop_start
x_poll x_has_window Vistamere || x_fail "the desktop's start-up did not start Vistamere"
window=$(x_window_named Vistamere)
pid=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
[[ -n $pid ]] || x_fail "the window names no process"
# The icon with its title under it: a slot 76 wide, the 32-pixel icon centred at its top.
x_poll size_is "$window" 76x52 || x_fail "Vistamere did not come up minimised: $(window_size "$window")"
# The icon drawn there: the picture of ico_quiln, many colours, not one.
sleep 0.5
x_screenshot "$work/screen.png" || x_fail "no screenshot"
position=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r left top <<<"$position"
colours=$(convert "$work/screen.png" -crop "32x32+$((left + 22))+$top" -format %k info:)
((colours >= 5)) || x_fail "the icon at $left,$top shows $colours colours"

# The program runs on its own, apart from dex and the loader; it ends when told to.
kill -0 "$pid" 2>/dev/null || x_fail "the program started at start-up is gone"
kill "$pid"
x_poll bash -c "! kill -0 $pid 2>/dev/null" || x_fail "the program did not end on SIGTERM"

# Unticked, the next start-up starts nothing.
click_autoload
grep -q '^LOAD=C:' "$win_ini" && x_fail "Autoload did not take the program off the LOAD line"
desktop_start
sleep 2
x_has_window Vistamere && x_fail "the start-up started Vistamere with Autoload unticked"
[[ -s $work/dex.txt ]] && grep -q "vmr:" "$work/dex.txt" && x_fail "the loader complained: $(cat "$work/dex.txt")"
echo "Autoload ticked: the desktop's start-up starts Vistamere minimised; unticked: nothing"
