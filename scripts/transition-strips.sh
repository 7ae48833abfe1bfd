#!/usr/bin/env bash
# Draws the README's strip of transition frames (docs/transitions.png) with the headless GDI:
# five frames of each effect of the program's effect table, one row an effect.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target vmr_transition_strips -j "${JOBS:-8}" >/dev/null
./build/release/tools/vmr_transition_strips docs/transitions.png
echo "Wrote docs/transitions.png"
