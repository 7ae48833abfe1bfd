#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
./scripts/build.sh release

program=build/release/bin/vmr
if [[ ! -x $program ]]; then
  echo "Vistamere cannot start yet: its main window is not built. The run command will start it once it is." >&2
  exit 1
fi
exec "$program" "$@"
