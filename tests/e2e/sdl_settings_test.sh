#!/usr/bin/env bash
# The settings dialog on a real X display, clicked through as a person would: Screen Saver
# On, a display mode, a spin arrow, Password... with a password typed, and Wallpaper; then the
# program is closed and WIN.INI, vmr.bmp and the root window's background are checked.
#   sdl_settings_test.sh VMR_EXECUTABLE IMJ_EXECUTABLE X_PEER [--window-manager]
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool is missing.
vmr=$1
imj=$2
x_peer=$3
use_wm=${4:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool xprop import convert
x_start_server 1024x768
[[ $use_wm == --window-manager ]] && x_start_wm

# A failure shows WIN.INI too, with the other outputs.
fail() {
  [[ -s $work/windows/WIN.INI ]] && tr -d '\r' <"$work/windows/WIN.INI" >"$work/WIN.INI.txt"
  x_fail "$@"
}

# --- a photo of one colour in a program directory of the test's own -------------------------
mkdir -p "$work/photos"
convert -size 320x240 'xc:#c81e28' "$work/red.png" || fail "convert could not make the sample picture"
"$imj" add --dir "$work/photos" "$work/red.png" >/dev/null || fail "imj could not make the sample photo"

x_start_program vmr "$vmr" --program-dir="$work/photos"

x_poll x_has_window Vistamere || fail "the main window 'Vistamere' did not appear"
main=$(x_window_named Vistamere)
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window at $X,$Y size ${WIDTH}x$HEIGHT"
# The client area is 396 x 324 below the caption and the menu bar, inside a one-pixel border;
# a dialog unit is two pixels either way.
client_x=$((X + 1))
client_y=$((Y + HEIGHT - 324 - 1))

screen() { x_screenshot "$work/screen.png"; }
# A control's place in dialog units (x y w h); `click_unit X Y` clicks that point.
click_unit() { xdotool mousemove --sync $((client_x + 2 * $1)) $((client_y + 2 * $2)) click 1; }
# The check mark of a box at (x, y) in dialog units is drawn near its left edge.
box_marked() {
  screen && [[ $(x_pixel "$work/screen.png" $((client_x + 2 * $1 + 6)) $((client_y + 2 * $2 + 12))) == 000000 ]]
}
box_clear() { screen && [[ $(x_pixel "$work/screen.png" $((client_x + 2 * $1 + 6)) $((client_y + 2 * $2 + 12))) == FFFFFF ]]; }

# The dialog is up once the number boxes show their values: the main window is painted.
x_poll box_marked 9 30 || fail "'Screen Saver On' is not shown checked at start"

# --- the clicks ----------------------------------------------------------------------------
click_unit 40 36    # "Screen Saver On" (9, 30, 69, 12)
x_poll box_clear 9 30 || fail "'Screen Saver On' did not clear on a click"
click_unit 40 78    # "Cycle photos" (10, 72, 65, 12)
click_unit 184 127  # the upper arrow of the blanker delay (180, 124, 9, 12)
click_unit 111 37   # "&Password..." (87, 30, 48, 15)
x_poll x_has_window "Password Control" || fail "Password... did not open the password set-up dialog"
xdotool type --delay 50 Tulip7
xdotool key Return
x_poll x_no_window "Password Control" || fail "Enter did not close the password set-up dialog"
click_unit 168 16   # "&Wallpaper" (144, 9, 48, 15)
root_named() { grep -q 'pixmap id' <<<"$(xprop -root _XROOTPMAP_ID 2>/dev/null)"; }
x_poll root_named || fail "the root window names no background pixmap after Wallpaper"
[[ -s $work/windows/VMR.BMP ]] || fail "Wallpaper wrote no vmr.bmp"

# --- the end: Alt+F4 on the main window ----------------------------------------------------------
xdotool mousemove --sync $((X + 100)) $((Y + 8)) click 1
xdotool key alt+F4
x_poll bash -c "! kill -0 $vmr_pid 2>/dev/null" || fail "Alt+F4 did not end the program"
wait "$vmr_pid"
code=$?
[[ $code -eq 0 ]] || fail "the program ended with exit code $code"

# --- what it left ----------------------------------------------------------------------------------
ini=$(tr -d '\r' <"$work/windows/WIN.INI")
for line in 'Wallpaper=C:\WINDOWS\vmr.bmp' 'ENABLED=0' 'DISPLAY=2004' 'BLANKER_DELAY=11' 'CYCLE_DELAY=10'; do
  grep -qxF "$line" <<<"$ini" || fail "WIN.INI lacks the line $line"
done
grep -qE '^PASSWORD=[0-9a-f]{96}$' <<<"$ini" || fail "WIN.INI holds no stored form of the password"
grep -q Tulip7 <<<"$ini" && fail "WIN.INI holds the password itself"
[[ $(head -c2 "$work/windows/VMR.BMP") == BM ]] || fail "vmr.bmp is no bitmap file"
grep -qi '\$' <<<"$(ls "$work/windows")" && fail "a temporary file was left: $(ls "$work/windows")"

# The root window shows the photo centred (the program's windows are gone), and the pixmap
# lives on without the program.
root=$(xprop -root _XROOTPMAP_ID | awk '{print $NF}')
[[ $(xprop -root ESETROOT_PMAP_ID | awk '{print $NF}') == "$root" ]] || fail "the two root properties differ"
screen || fail "import could not take a screenshot"
near() { # near RRGGBB RRGGBB: each channel within 6
  local a=$1 b=$2 i
  for i in 0 2 4; do
    local d=$((16#${a:i:2} - 16#${b:i:2}))
    ((d < -6 || d > 6)) && return 1
  done
  return 0
}
centre=$(x_pixel "$work/screen.png" 512 384)
corner=$(x_pixel "$work/screen.png" 5 5)
near "$centre" C81E28 || fail "the root window's centre is #$centre, not the photo's #C81E28"
[[ $corner == 000000 ]] || fail "the root window's corner is #$corner, not the black around the photo"
echo "PASS${use_wm:+ (with openbox)}: Screen Saver On, Cycle photos, a spin arrow, Password..., Wallpaper," \
  "Alt+F4; WIN.INI, vmr.bmp and the root window's background"
