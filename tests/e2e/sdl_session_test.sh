#!/usr/bin/env bash
# The program on a real X display: Xvfb for the screen, xdotool for a person's keys and
# clicks, ImageMagick's import for a screenshot of the whole screen.
#   sdl_session_test.sh VMR_EXECUTABLE
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
set -uo pipefail

vmr=$1
skip=77

for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs xvfb, xdotool and imagemagick)"
    exit $skip
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vmr-e2e-XXXXXX")
xvfb_pid=
vmr_pid=
cleanup() {
  [[ -n $vmr_pid ]] && kill "$vmr_pid" 2>/dev/null && wait "$vmr_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -s $work/vmr-errors.txt ]] && { echo "--- vmr's standard error:"; cat "$work/vmr-errors.txt"; }
  exit 1
}

# Polls `command...` every 100 ms until it succeeds; false after a minute. On a loaded
# machine (a sanitizer build, every core busy) a step may take many seconds; only a step
# that hangs takes a minute.
patience=60
poll() {
  local give_up=$((SECONDS + patience))
  until "$@"; do
    ((SECONDS < give_up)) || return 1
    sleep 0.1
  done
}

# --- the X server, on a display number it chooses itself ---------------------------------
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb-errors.txt" &
xvfb_pid=$!
poll test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb-errors.txt")"
export DISPLAY=:$(head -n1 "$work/display")
# Only this X server: no Wayland session or video driver of the machine's may take SDL elsewhere.
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
poll xdotool getmouselocation >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"

# --- the program ----------------------------------------------------------------------------
mkdir -p "$work/windows" "$work/runtime"
chmod 700 "$work/runtime"
# The X libraries SDL loads keep allocations at exit that the leak checker cannot name;
# memory errors are still caught in a sanitizer build.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 XDG_RUNTIME_DIR=$work/runtime "$vmr" --host=sdl --windows-dir="$work/windows" >"$work/vmr-output.txt" \
  2>"$work/vmr-errors.txt" &
vmr_pid=$!

# The first visible X window whose name is exactly `title`.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
has_window() { [[ -n $(window_named "$1") ]]; }

poll has_window Vistamere || fail "the main window 'Vistamere' did not appear"
main=$(window_named Vistamere)
[[ -n $main ]] || fail "the main window 'Vistamere' went again as soon as it appeared"
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window at $X,$Y size ${WIDTH}x$HEIGHT"
main_x=$X main_y=$Y

# The main window as it stands before the menu and the About box cover part of it: two
# screenshots in a row that agree. Each sync shows only what changed, so what they hid must
# come back from the desktop's exposure of it.
main_region="${WIDTH}x${HEIGHT}+${X}+${Y}"
same_region() { compare -metric AE "$1[$main_region]" "$2[$main_region]" null: >/dev/null 2>&1; }
settled() {
  import -window root "$work/main-before.png" && sleep 0.2 && import -window root "$work/main-again.png" &&
    same_region "$work/main-before.png" "$work/main-again.png"
}
poll settled || fail "the main window's pixels did not settle"

# --- the About box from the menu: a click on "Help" in the menu bar, then A for About... ---
# The menu bar lies right below the caption; "&Help" is its first title. A pop-up menu is a
# visible X window without a name, one more than were there before (the root is one too).
unnamed_windows() { xdotool search --onlyvisible --name '^$' 2>/dev/null | sort; }
unnamed_before=$(unnamed_windows)
has_popup() { [[ -n $(comm -13 <(echo "$unnamed_before") <(unnamed_windows)) ]]; }
xdotool mousemove --sync $((main_x + 20)) $((main_y + 30)) click 1
poll has_popup || fail "the Help menu did not open on a click on its title"
xdotool key a
poll has_window About || fail "the About box did not open from the menu (Help, About...)"
about=$(window_named About)
eval "$(xdotool getwindowgeometry --shell "$about")"
echo "About box at $X,$Y size ${WIDTH}x$HEIGHT"

# What the screen shows, once the About box is painted: its active caption and its white
# client area.
pixel() { convert "$work/screen.png" -format "%[hex:u.p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
about_painted() {
  import -window root "$work/screen.png" || return 1
  caption=$(pixel $((X + WIDTH / 2)) $((Y + 6)))
  client=$(pixel $((X + 8)) $((Y + HEIGHT - 8)))
  [[ $caption == 000080 && $client == FFFFFF ]]
}
caption= client=
if ! poll about_painted; then
  [[ -s $work/screen.png ]] || fail "import could not take a screenshot"
  [[ $caption == 000080 ]] || fail "the About box's caption is #$caption, not the active caption's #000080"
  fail "the About box's client area is #$client, not white"
fi

# Esc closes it; the main window stays.
xdotool key Escape
poll bash -c "[[ -z \$(xdotool search --onlyvisible --name '^About\$' 2>/dev/null) ]]" ||
  fail "Esc did not close the About box"
has_window Vistamere || fail "the main window went with the About box"
restored() { import -window root "$work/main-after.png" && same_region "$work/main-before.png" "$work/main-after.png"; }
poll restored || fail "the main window did not show again exactly as before the menu and the About box covered it"

# --- the end: Alt+F4 on the main window ----------------------------------------------------
xdotool mousemove --sync $((main_x + 100)) $((main_y + 8)) click 1
xdotool key alt+F4
poll bash -c "! kill -0 $vmr_pid 2>/dev/null" || fail "Alt+F4 did not end the program"
wait "$vmr_pid"
code=$?
vmr_pid=
[[ $code -eq 0 ]] || fail "the program ended with exit code $code"
echo "PASS: main window, About box from the menu, its screenshot, Esc, Alt+F4, exit 0"
