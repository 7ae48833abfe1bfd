#!/usr/bin/env bash
# Sets everything up, checks that the sources are laid out as .clang-format says, then builds
# and runs every test: once optimised, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and once as packagers build it (Release); after the first, the
# fuzz targets run for a bounded time (the photo decoder 30 s, the others 15 s each). The
# tests include a short soak of the program. Every warning is an error here.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export VMR_WERROR=ON

echo "== layout"
find win16 app dlls tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format-14 --style=file --dry-run --Werror

run_flavour() {
  echo "== $1 build"
  ./scripts/build.sh "$1"
  echo "== $1 tests"
  ctest --test-dir "build/$1" --output-on-failure -j "$(nproc)"
}

run_flavour release
# Built with clang on its own, bounded in time; it fails the run if it finds anything.
./scripts/fuzz.sh "${VMR_FUZZ_SECONDS:-30}"
run_flavour asan
run_flavour packaged
