#!/usr/bin/env bash
# Sets everything up, builds the program (not the tests), and starts it: in real windows on
# the X display when there is one, else through a short headless demo session that writes
# pictures into build/demo/. Arguments are passed on to the program (vmr --help lists its
# options). The set-up and the build go to build/run.log, shown whole only when they fail.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build
log=$PWD/build/run.log
started=$SECONDS
echo "Setting up and building Vistamere (log: build/run.log)..."
if ! { ./scripts/setup.sh && ./scripts/build.sh release vmr_program; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the set-up or the build failed: the whole log is above and in build/run.log" >&2
  exit 1
fi
echo "Built in $((SECONDS - started)) s."

program=$PWD/build/release/bin/vmr
if [[ -n ${DISPLAY:-} ]]; then
  exec "$program" "$@"
fi

# Width x height of a PNG file, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                                                      $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

script=$PWD/scripts/demo-session.txt
demo_dir=$PWD/build/demo
# A fresh folder: only this run's pictures, and settings of its own.
rm -rf "$demo_dir"
mkdir -p "$demo_dir/windows"
echo "No X display (DISPLAY is not set): playing the headless demo session scripts/demo-session.txt."
status=0
(cd "$demo_dir" && "$program" --windows-dir="$demo_dir/windows" --script="$script" "$@") || status=$?
if ((status != 0)); then
  echo "run.sh: the demo session ended with exit code $status" >&2
  exit "$status"
fi

pictures=()
while read -r command file _; do
  if [[ $command == screenshot && -f $demo_dir/$file ]]; then
    pictures+=("$file")
  fi
done <"$script"
echo "It wrote ${#pictures[@]} pictures into build/demo/:"
for picture in "${pictures[@]}"; do
  what=${picture%.*}
  what=${what#[0-9][0-9]-}
  printf '  %-22s %s, %s\n' "$picture" "${what//-/ }" "$(png_size "$demo_dir/$picture")"
done
