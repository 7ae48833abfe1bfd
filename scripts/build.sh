#!/usr/bin/env bash
# Configures and builds one flavour: release (default; optimised, with debugging symbols),
# asan (AddressSanitizer and UndefinedBehaviorSanitizer), or packaged (the plain Release
# build that packagers make); everything, or only the targets named after it (scripts/run.sh
# builds vmr_program, the program and what it needs). Warnings are errors only with
# VMR_WERROR=ON in the environment, as the test command sets it.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-release}
shift $(($# > 0 ? 1 : 0))
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DVMR_SANITIZE=ON -DVMR_BENCH=OFF) ;;
  packaged) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  *) echo "build.sh: unknown flavour '$flavour' (release, asan or packaged)" >&2; exit 2 ;;
esac
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done

cmake -S . -B "build/$flavour" -G Ninja "${args[@]}" -DVMR_WERROR="${VMR_WERROR:-OFF}" >/dev/null
cmake --build "build/$flavour" -j "$(nproc)" "${targets[@]}"
