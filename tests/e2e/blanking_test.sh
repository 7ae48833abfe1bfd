#!/usr/bin/env bash
# The whole program on a real X display blanks, holds and wakes as a person meets it. Another
# program of the test's own (x_peer) has the focus and records what reaches it; the blanker
# delay is the shortest there is, one minute; the photo is the selected one, so that the
# screen can be held against the same photo drawn by the headless host.
#   blanking_test.sh VMR X_PEER lock [wm]
#       the password set in the Password... dialog; the pointer at rest over the other
#       program until the delay blanks the screen; then a hostile person at the keyboard and
#       the mouse; a wrong password, and the right one. With "wm", under openbox.
#   blanking_test.sh VMR X_PEER corners
#       the pointer on the bottom-right pixel for the delay and ten seconds more, then on the
#       top-right one; the X server's own screen saver set to five seconds; waking with a
#       held click and a held key.
# Exit 0 when everything held, 1 on a failure, 77 (skipped) when a tool or the sample photos
# are missing.
vmr=$1
x_peer=$2
scene=$3
with_wm=${4:-}
source "$(dirname "$0")/x_session_lib.sh"

x_require Xvfb xdotool xprop import convert compare
photo_dir=$(dirname "$vmr")/photos
if ! ls "$photo_dir"/VMR0*.IMJ >/dev/null 2>&1; then
  echo "SKIP: no sample photos in $photo_dir (scripts/setup.sh installs mate-backgrounds)"
  exit $x_skip
fi

settings=$'[Vistamere]\r\nBLANKER_DELAY=1\r\nDISPLAY=2005\r\nINDEX=0\r\n'
delay_s=60

# --- the photo as it must show: the headless host draws it at the same size ----------------
mkdir -p "$work/reference" "$work/windows"
printf '%s' "$settings" >"$work/reference/WIN.INI"
printf 'move 1023 0\nwait 8000\nscreenshot %s\n' "$work/reference.png" >"$work/reference.txt"
"$vmr" --host=headless --display=1024x768x24 --windows-dir="$work/reference" --script="$work/reference.txt" \
  >"$work/reference-run.txt" 2>&1 || x_fail "the headless host could not draw the photo"
[[ -s $work/reference.png ]] || x_fail "the headless host wrote no picture of the photo"

x_start_server 1024x768
[[ $with_wm == wm ]] && x_start_wm
printf '%s' "$settings" >"$work/windows/WIN.INI"

# The screen is the photo, every pixel of it, as the headless host drew it.
shows_photo() {
  x_screenshot "$work/screen.png" && compare -metric AE "$work/screen.png" "$work/reference.png" null: 2>/dev/null
}
# The photo shows at every point given (the rest may be covered, by the password dialog).
photo_at() {
  local x y
  while (($# >= 2)); do
    x=$1 y=$2
    shift 2
    [[ $(x_pixel "$work/screen.png" "$x" "$y") == $(x_pixel "$work/reference.png" "$x" "$y") ]] || return 1
  done
}
program_runs() { kill -0 "$vmr_pid" 2>/dev/null; }
# Everything another program could act on: keys and buttons, pressed or released.
peer_input() { x_lines peer '^(key|key-up|button|button-up) '; }
peer_focus() { x_lines peer '^focus-in$'; }
grabs_free() { [[ $("$x_peer" try-grab) == "keyboard taken pointer taken" ]]; }
desktop_number() { xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | awk '{print $NF}'; }
# The desktop shows, or is covered: the other program's window at (peer_x, peer_y) and the
# main window's white menu bar, on one screenshot.
desktop_pixels() {
  x_screenshot "$work/screen.png" || return 1
  peer_pixel=$(x_pixel "$work/screen.png" "$peer_x" "$peer_y")
  menu_pixel=$(x_pixel "$work/screen.png" $((main_x + 300)) $((client_y - 10)))
}
uncovered() { desktop_pixels && [[ $peer_pixel == 3080FF && $menu_pixel == FFFFFF ]]; }
covered() { desktop_pixels && [[ $peer_pixel != 3080FF && $menu_pixel != FFFFFF ]]; }

start_program() {
  x_start_program vmr "$vmr"
  x_poll x_has_window Vistamere || x_fail "the main window 'Vistamere' did not appear"
  main=$(x_window_named Vistamere)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
  # The settings dialog fills the client area (396 x 324, below the caption and the menu bar,
  # inside a one-pixel border); a dialog unit is two pixels either way.
  client_x=$((main_x + 1))
  client_y=$((main_y + main_h - 324 - 1))
  # Painted once the caption is: an active caption is dark blue (beside its title, not on it).
  x_poll x_screen_shows 000080 $((main_x + 60)) $((main_y + 8)) ||
    x_fail "the main window was not painted"
}

case $scene in
lock)
  # --- the other program, and the password as a user sets it -------------------------------
  x_spawn peer "$x_peer" record --name=Peer --geometry=300x200+600+450 --color=3080ff
  peer_x=750 peer_y=550
  x_wait_line peer '^ready' || x_fail "the peer window did not appear"
  peer_window=$(awk '/^ready/ {print $2; exit}' "$work/peer.txt")
  start_program
  # "&Password..." (87, 30, 48, 15 in dialog units); the field has the focus, Tab goes on to
  # "Protect return to Windows", Enter is "&Ok".
  xdotool mousemove --sync $((client_x + 2 * 111)) $((client_y + 2 * 37)) click 1
  x_poll x_has_window "Password Control" || x_fail "Password... did not open the password set-up dialog"
  xdotool type --delay 40 Tulip7
  xdotool key Tab space Return
  x_poll x_no_window "Password Control" || x_fail "Enter did not close the password set-up dialog"

  # The user goes back to the other program and leaves the pointer on it.
  xdotool mousemove --sync 750 550
  if [[ $with_wm == wm ]]; then xdotool click 1; else xdotool windowfocus --sync "$peer_window"; fi
  xdotool key a
  x_wait_line peer '^key a$' || x_fail "the other program did not get a key while it had the focus"
  idle_from=$SECONDS
  desktop_before=$(desktop_number)

  # --- the delay: nothing before it, then the photo, whole ---------------------------------
  sleep $((delay_s - 8))
  uncovered || x_fail "the screen changed $((SECONDS - idle_from)) s into the one-minute delay"
  x_poll shows_photo || x_fail "the screen did not show the photo after the delay ($work/screen.png)"
  blanked_after=$((SECONDS - idle_from))
  echo "the photo showed whole $blanked_after s after the last input"
  ((blanked_after >= delay_s)) || x_fail "the screen blanked after $blanked_after s, before the delay"
  ((blanked_after <= delay_s + 15)) || x_fail "the screen blanked only $blanked_after s after the last input"
  x_input_held || x_fail "the keyboard and pointer are not grabbed while the photo shows"
  [[ $("$x_peer" cursor-state) == hidden ]] || x_fail "the pointer shows over the photo"
  peer_keys=$(peer_input)
  peer_focused=$(peer_focus)
  sleep 3
  x_no_window "Password Entry" || x_fail "the password dialog came up with the pointer at rest"
  shows_photo || x_fail "a screen blanked with the pointer at rest did not stay as it was"

  # --- input that never wakes: Alt combinations (the window manager's among them), the wheel
  for chord in alt+Tab alt+F4 alt+Escape alt+shift+Tab alt+F7 alt+space; do xdotool key "$chord"; done
  xdotool click 4 click 5
  sleep 1
  x_no_window "Password Entry" || x_fail "an Alt combination or the wheel woke the screen"
  shows_photo || x_fail "an Alt combination or the wheel changed the screen"

  # --- the wake: a click where the main window lies under the photo brings the dialog ------
  xdotool mousemove --sync $((client_x + 2 * 111)) $((client_y + 2 * 37))
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  x_poll x_has_window "Password Entry" || x_fail "a click on the photo did not bring the password dialog"
  dialog=$(x_window_named "Password Entry")
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  dialog_x=$X dialog_y=$Y dialog_w=$WIDTH dialog_h=$HEIGHT
  x_poll x_screen_shows 000080 $((dialog_x + 30)) $((dialog_y + 8)) ||
    x_fail "the password dialog's caption does not show"
  photo_at 5 5 1018 5 5 760 1018 760 $((dialog_x + dialog_w + 20)) $((dialog_y + 20)) ||
    x_fail "the photo does not show around the password dialog ($work/screen.png)"
  [[ $("$x_peer" cursor-state) == shown ]] || x_fail "the pointer is hidden while the password dialog is open"
  x_no_window "Password Control" || x_fail "the click reached the main window under the photo"

  # Clicks on the disabled photo, where the main window's controls lie, a flood of motion,
  # and a drag of the dialog by its caption: the dialog keeps the keyboard, and nothing
  # reaches another program or the window manager.
  xdotool mousemove --sync $((client_x + 2 * 168)) $((client_y + 2 * 37)) click 1
  xdotool mousemove --sync $((main_x + 20)) $((main_y + 30)) click 1
  for ((i = 0; i < 150; i++)); do xdotool mousemove $((200 + i * 4)) $((400 + (i % 20) * 10)); done
  xdotool mousemove --sync $((dialog_x + dialog_w / 2)) $((dialog_y + 8)) mousedown 1
  xdotool mousemove --sync $((dialog_x + dialog_w / 2 + 60)) $((dialog_y + 60))
  xdotool mouseup 1
  sleep 0.5
  x_input_held || x_fail "the keyboard and pointer were let go after a drag of the dialog by its caption"
  for chord in alt+Tab ctrl+alt+Right ctrl+alt+BackSpace super+d; do xdotool key "$chord"; done
  sleep 0.5
  [[ $(desktop_number) == "$desktop_before" ]] || x_fail "the window manager switched desktops while the screen was locked"
  x_has_window "Password Entry" || x_fail "the dialog closed on an Alt combination or a window manager's chord"
  x_no_window "Password Control" || x_fail "a click reached the main window under the photo"
  program_runs || x_fail "the program ended while the screen was locked"
  # Alt+F4 in the dialog is Close: the screen stays locked, the photo whole again.
  xdotool key alt+F4
  x_poll x_no_window "Password Entry" || x_fail "Alt+F4 did not close the password dialog"
  x_poll shows_photo || x_fail "the photo did not show whole after the dialog closed ($work/screen.png)"
  x_input_held || x_fail "the screen let go of the keyboard and pointer after Alt+F4 in the dialog"

  # --- Escape, a held key and a wrong password leave it locked ----------------------------
  sleep 1.2
  xdotool key x
  x_poll x_has_window "Password Entry" || x_fail "a key did not bring the password dialog back"
  xdotool key Escape
  x_poll x_no_window "Password Entry" || x_fail "Escape did not close the password dialog"
  sleep 0.5
  shows_photo || x_fail "Escape in the dialog ended the locked screen"
  sleep 1.2
  xdotool keydown b
  sleep 1.5
  xdotool keyup b
  x_poll x_has_window "Password Entry" || x_fail "a held key did not bring the password dialog"
  xdotool key Return
  x_poll x_no_window "Password Entry" || x_fail "Enter did not close the password dialog"
  sleep 1.2
  xdotool key x
  x_poll x_has_window "Password Entry" || x_fail "the password dialog did not come back after a held key"
  xdotool type --delay 40 tulip7
  xdotool key Return
  x_poll x_no_window "Password Entry" || x_fail "Enter did not close the password dialog after a wrong password"
  sleep 0.5
  shows_photo || x_fail "a wrong password ended the locked screen"
  x_input_held || x_fail "the keyboard and pointer were let go after a wrong password"
  program_runs || x_fail "the program ended while the screen was locked"
  [[ $(peer_input) -eq $peer_keys ]] || x_fail "keys or clicks reached the other program while the screen was locked"
  [[ $(peer_focus) -eq $peer_focused ]] || x_fail "the other program got the focus while the screen was locked"

  # --- the right password, its Enter held: the desktop as it was -------------------------
  sleep 1.2
  xdotool key x
  x_poll x_has_window "Password Entry" || x_fail "the password dialog did not come for the right password"
  xdotool type --delay 40 Tulip7
  xdotool keydown Return
  sleep 0.4
  xdotool keyup Return
  x_poll uncovered || x_fail "the right password did not end the locked screen"
  x_poll grabs_free || x_fail "the keyboard and pointer were not let go after the wake"
  sleep 0.3
  [[ $(peer_input) -eq $peer_keys ]] ||
    x_fail "the waking input reached the other program: $(tail -n +1 "$work/peer.txt" | grep -E '^(key|button)' | tail -n 3 | tr '\n' ' ')"
  x_has_window Vistamere || x_fail "the main window went while the screen was locked"
  # The focus is back where it was: nothing needs to give it to the other program again.
  xdotool mousemove --sync 760 560
  xdotool key d
  x_wait_line peer '^key d$' || x_fail "a key did not reach the other program after the wake"
  xdotool click 1
  x_wait_line peer '^button 1$' || x_fail "a click did not reach the other program after the wake"
  program_runs || x_fail "the program ended"
  echo "PASS${with_wm:+ (under openbox)}: blanked with the photo after the delay, held against every key, click," \
    "chord and drag, locked by Esc, Alt+F4 and wrong passwords, opened by the right one"
  ;;

corners)
  # --- the other program lies on the top-right pixel, and has the focus --------------------
  x_spawn peer "$x_peer" record --name=Peer --geometry=200x150+824+0 --color=3080ff
  peer_x=900 peer_y=70
  x_wait_line peer '^ready' || x_fail "the peer window did not appear"
  peer_window=$(awk '/^ready/ {print $2; exit}' "$work/peer.txt")
  start_program
  xdotool windowfocus --sync "$peer_window"
  xdotool key a
  x_wait_line peer '^key a$' || x_fail "the other program did not get a key while it had the focus"
  # --- the never-blank corner: the delay and ten seconds more, never covered ---------------
  xdotool mousemove --sync 1023 767
  rest_from=$SECONDS
  while ((SECONDS - rest_from < delay_s + 10)); do
    uncovered || x_fail "the screen was covered $((SECONDS - rest_from)) s into the rest on the bottom-right pixel"
    sleep 2
  done

  # --- the blank-now corner: covered within 2 s, and the X screen saver waits --------------
  "$x_peer" saver-timeout 5
  xdotool mousemove --sync 1023 0
  moved=$(date +%s%N)
  x_poll covered || x_fail "the pointer on the top-right pixel did not blank the screen"
  covered_ms=$((($(date +%s%N) - moved) / 1000000))
  echo "covered ${covered_ms} ms after the pointer reached the top-right pixel"
  ((covered_ms <= 2000)) || x_fail "the screen was covered only ${covered_ms} ms after the pointer reached the top-right pixel"
  x_poll shows_photo || x_fail "the top-right pixel did not bring the photo whole ($work/screen.png)"
  sleep 10
  [[ $("$x_peer" saver-state) == off ]] || x_fail "the X screen saver (5 s) came on over the photo"
  shows_photo || x_fail "the photo is not on the screen 10 s into blanking with the X screen saver at 5 s"
  peer_keys=$(peer_input)

  # --- woken by a held click, then (blanked again by the corner) by a held key -------------
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  x_poll uncovered || x_fail "a click did not wake the screen"
  sleep 0.3
  [[ $(peer_input) -eq $peer_keys ]] ||
    x_fail "the waking click reached the other program: $(grep -E '^(key|button)' "$work/peer.txt" | tail -n 2 | tr '\n' ' ')"
  x_poll shows_photo || x_fail "the pointer still on the top-right pixel did not blank the screen again"
  sleep 1.2
  xdotool keydown x
  sleep 0.4
  xdotool keyup x
  x_poll uncovered || x_fail "a key did not wake the screen"
  sleep 0.3
  [[ $(peer_input) -eq $peer_keys ]] ||
    x_fail "the waking key reached the other program: $(grep -E '^(key|button)' "$work/peer.txt" | tail -n 2 | tr '\n' ' ')"

  # --- off the corner: the desktop is the user's again --------------------------------------
  xdotool mousemove --sync 900 70
  sleep 1.5
  xdotool mousemove --sync 910 80
  x_poll uncovered || x_fail "the screen did not wake off the top-right pixel"
  x_poll grabs_free || x_fail "the keyboard and pointer were not let go after the wake"
  xdotool key d
  x_wait_line peer '^key d$' || x_fail "a key did not reach the other program after the wake"
  # The X screen saver was held off by the blanked screen alone: idle now, it comes on.
  saver_on() { [[ $("$x_peer" saver-state) == on ]]; }
  patience=15 x_poll saver_on || x_fail "the X screen saver (5 s) did not come on after the wake"
  program_runs || x_fail "the program ended"
  echo "PASS: never covered on the bottom-right pixel for $((delay_s + 10)) s; covered in ${covered_ms} ms on the" \
    "top-right one; the photo there 10 s on with the X screen saver at 5 s; woken by a click and a key that" \
    "reached nothing else"
  ;;

*)
  echo "usage: blanking_test.sh VMR X_PEER lock [wm] | corners"
  exit 2
  ;;
esac
