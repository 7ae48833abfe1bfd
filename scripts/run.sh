#!/usr/bin/env bash
# Sets everything up, builds, and starts the program: in real windows when a display is
# present, else headless through a short demo session that writes screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
./scripts/build.sh release

program=$PWD/build/release/bin/vmr
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program" --host=sdl "$@"
fi

demo_dir=$PWD/build/demo
mkdir -p "$demo_dir"
echo "No display found: running the headless demo session (scripts/demo-session.txt)."
cd "$demo_dir"
"$program" --host=headless --windows-dir="$demo_dir/windows" --script="$OLDPWD/scripts/demo-session.txt" "$@"
echo "Screenshots written:"
for shot in "$demo_dir"/*.png; do
  echo "  $shot"
done
