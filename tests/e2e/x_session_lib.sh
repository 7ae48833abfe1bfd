# Helpers for tests that run programs on a virtual X display and drive them as a person
# would: Xvfb for the screen, xdotool (XTEST, never --window, which would pass any grab by)
# for keys and the pointer, ImageMagick's import for screenshots, and x_peer for another X
# client that records what reaches it. Source it, then:
#   x_require Xvfb xdotool import     skips the test (exit 77) when a tool is missing
#   x_start_server [WxH]              an X server of the test's own; DISPLAY names it
#   x_start_wm                        openbox manages the windows (skips without it)
# ($x_peer names the x_peer executable.)
#   x_spawn NAME COMMAND...           runs in the background; its output in $work/NAME.txt
#   x_poll COMMAND...                 true once COMMAND succeeds, false after $patience s
#   x_wait_line NAME REGEX            waits for a line of NAME's output
#   x_lines NAME REGEX                how many lines of NAME's output match
#   x_screenshot FILE / x_pixel FILE X Y   the screen, and a pixel of it as RRGGBB
#   x_window_named TITLE              the first visible window of exactly that name
#   x_has_window TITLE / x_no_window TITLE
#   x_note_popups, then x_has_popup / x_no_popup   whether a pop-up has come since the note
#   x_managed WINDOW                  true once the window manager has framed it
#   x_mark NAME / x_since_has NAME MARK REGEX / x_wait_since NAME MARK REGEX
#                                     NAME's output from a mark (a line count) on
#   x_probe_do COMMAND                appends a command to the probes' file $work/commands
#   x_fail MESSAGE                    prints it and every output, exits 1
# and for the programs of this project:
#   x_start_program NAME EXECUTABLE [host options] [-- program arguments]
# starts it on the SDL host with a Windows directory ($work/windows) and a runtime
# directory of its own.
set -uo pipefail
# With pipefail, `command | grep -q` is false whenever grep leaves before the command has
# written all it had (the command dies of SIGPIPE): match on captured output instead.

x_skip=77
# The X libraries keep allocations at exit that the leak checker cannot name; memory errors
# are still caught in a sanitizer build.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d "${TMPDIR:-/tmp}/vmr-x-XXXXXX")
x_pids=()
# The commands a probe takes up (command-file=$work/commands), one a line; none yet.
: >"$work/commands"
x_server_pid=
# On a loaded machine (a sanitizer build, every core busy) a step may take many seconds;
# only a step that hangs takes the whole patience.
patience=${X_PATIENCE:-60}

x_cleanup() {
  local pid tries
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    pid=${x_pids[i]}
    kill "$pid" 2>/dev/null || continue
    # A program that asks its windows whether the session may end can be slow to go, or
    # refuse: after five seconds it is killed, so a failed test ends instead of hanging.
    for ((tries = 0; tries < 50; tries++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  [[ -n $x_server_pid ]] && kill "$x_server_pid" 2>/dev/null && wait "$x_server_pid" 2>/dev/null
  rm -rf "$work"
}
trap x_cleanup EXIT

x_require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit $x_skip
    fi
  done
}

x_fail() {
  echo "FAIL: $*"
  local f
  for f in "$work"/*.txt; do
    [[ -s $f ]] || continue
    echo "--- $(basename "$f"):"
    tail -n 40 "$f"
  done
  exit 1
}

x_poll() {
  local give_up=$((SECONDS + patience))
  until "$@"; do
    ((SECONDS < give_up)) || return 1
    sleep 0.1
  done
}

x_lines() { grep -c -E -- "$2" "$work/$1.txt" 2>/dev/null; }
x_has_line() { grep -q -E -- "$2" "$work/$1.txt" 2>/dev/null; }
x_wait_line() { x_poll x_has_line "$1" "$2"; }

# Waits until NAME has printed COUNT lines matching REGEX.
x_count_reaches() { [[ $(x_lines "$1" "$2") -ge $3 ]]; }
x_wait_count() { x_poll x_count_reaches "$1" "$2" "$3"; }

x_start_server() {
  local size=${1:-1024x768}
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp "${@:2}" 3>"$work/display" 2>"$work/xvfb-errors.log" &
  x_server_pid=$!
  x_poll test -s "$work/display" || x_fail "Xvfb did not start: $(cat "$work/xvfb-errors.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  # Only this X server: no Wayland session, video driver or session bus of the machine's.
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  export XDG_SESSION_TYPE=x11
  export SDL_VIDEODRIVER=x11
  x_poll xdotool getmouselocation >/dev/null 2>&1 || x_fail "the X server on $DISPLAY does not answer"
}

x_spawn() {
  local name=$1
  shift
  "$@" >"$work/$name.txt" 2>&1 &
  x_pids+=($!)
  eval "${name//-/_}_pid=$!"
}

x_start_wm() {
  x_require openbox
  # The machine's own configuration stays out of it.
  mkdir -p "$work/home"
  x_spawn openbox env HOME="$work/home" openbox
  x_poll "$x_peer" wm || x_fail "openbox did not take the display"
}

x_start_program() {
  local name=$1 executable=$2
  shift 2
  mkdir -p "$work/windows" "$work/runtime"
  chmod 700 "$work/runtime"
  x_spawn "$name" env XDG_RUNTIME_DIR="$work/runtime" "$executable" --host=sdl --windows-dir="$work/windows" "$@"
}

# True when the keyboard and the pointer are held by some other client than x_peer.
x_input_held() { [[ $("$x_peer" try-grab) == "keyboard refused pointer refused" ]]; }

x_screenshot() { import -window root "$1" 2>/dev/null; }
x_pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }

# True when every "X Y" point given shows COLOUR on a fresh screenshot.
x_screen_shows() {
  local colour=$1 file=$work/screen.png x y
  shift
  x_screenshot "$file" || return 1
  while (($# >= 2)); do
    x=$1 y=$2
    shift 2
    [[ $(x_pixel "$file" "$x" "$y") == "$colour" ]] || return 1
  done
}

x_window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
x_has_window() { [[ -n $(x_window_named "$1") ]]; }
x_no_window() { [[ -z $(x_window_named "$1") ]]; }

# A pop-up menu is a visible X window without a name, one more than there were at the note.
x_unnamed_windows() { xdotool search --onlyvisible --name '^$' 2>/dev/null | sort; }
x_note_popups() { x_unnamed_before=$(x_unnamed_windows); }
x_new_unnamed() { comm -13 <(echo "$x_unnamed_before") <(x_unnamed_windows); }
x_has_popup() { [[ -n $(x_new_unnamed) ]]; }
x_no_popup() { [[ -z $(x_new_unnamed) ]]; }

# Openbox frames a window (and says so in _NET_FRAME_EXTENTS) once it runs its event loop.
x_managed() { grep -q '= [0-9]' <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)"; }

x_mark() { wc -l <"$work/$1.txt"; }
x_since_has() { grep -q -E -- "$3" <<<"$(tail -n +$(($2 + 1)) "$work/$1.txt")"; }
x_wait_since() { x_poll x_since_has "$1" "$2" "$3"; }

x_probe_do() { echo "$1" >>"$work/commands"; }
