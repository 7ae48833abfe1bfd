#!/usr/bin/env bash
# Configures and builds one flavour: release (default) or asan; everything, or only the
# targets named after it (scripts/run.sh builds vmr_program, the program and what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-release}
shift $(($# > 0 ? 1 : 0))
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DVMR_SANITIZE=ON -DVMR_BENCH=OFF) ;;
  *) echo "build.sh: unknown flavour '$flavour' (release or asan)" >&2; exit 2 ;;
esac
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done

cmake -S . -B "build/$flavour" -G Ninja "${args[@]}" >/dev/null
cmake --build "build/$flavour" -j "$(nproc)" "${targets[@]}"
