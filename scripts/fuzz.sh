#!/usr/bin/env bash
# Builds the decoder's fuzz target with clang and libFuzzer in build/fuzz and runs it for
# the given number of seconds (default 30) on a seed corpus of small valid JPEGs.
# Fails when the fuzzer finds a crash, a leak, undefined behaviour or a hang.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=build/fuzz

# Quiet when all is well; the whole output when configuring or building fails.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "fuzz.sh: failed: $*" >&2
    exit 1
  fi
  rm -f "$log"
}
quietly env CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
quietly cmake --build "$build" -j "$(nproc)"

mkdir -p "$build/seeds" "$build/corpus" "$build/artifacts"
"$build/sorndec_fuzz_seeds" "$build/seeds"

echo "== fuzzing the decoder for ${seconds} s"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# -timeout: a file that keeps the decoder busy for seconds is a finding too.
"$build/sorndec_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$build/corpus" "$build/seeds" 2>"$build/fuzz.log" || {
  tail -n 40 "$build/fuzz.log" >&2
  echo "fuzz.sh: the fuzzer found a problem; the input is in $build/artifacts/" >&2
  exit 1
}
grep -E "stat::number_of_executed_units|Done" "$build/fuzz.log" | tail -n 2
