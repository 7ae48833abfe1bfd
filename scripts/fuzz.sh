#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build/fuzz and runs them, one after
# the other, each on its seeds and on the inputs kept in fuzz/corpus/<target>/ (earlier
# findings, replayed first on every run):
#   scripts/fuzz.sh [SECONDS]             every target: the decoder for SECONDS (default
#                                         30), each of the others for half as long
#   scripts/fuzz.sh SECONDS TARGET...     only the targets named, each for SECONDS
#   scripts/fuzz.sh --parallel SECONDS TARGET...
#                                         the targets named at once, each on one core at
#                                         low priority (a long run beside other work)
# Targets: sorndec (the photo decoder), profile (WIN.INI read and saved), script (the
# headless session script), rc (the resource compiler's input), help (help files and the
# help compiler). Fails when a fuzzer finds a crash, a leak, undefined behaviour, a broken
# rule of its target or a hang; the input is then in build/fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

parallel=0
if [[ ${1:-} == --parallel ]]; then
  parallel=1
  shift
fi
seconds=${1:-30}
shift $(($# > 0 ? 1 : 0))
all=(sorndec profile script rc help)
targets=("$@")
decoder_time=$seconds
each=$seconds
if ((${#targets[@]} == 0)); then
  targets=("${all[@]}")
  each=$((seconds / 2))
fi
build=build/fuzz
top=$(pwd)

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

# Seeds: small valid inputs of every kind, made afresh from the tree.
seeds_of() {
  local dir=$build/seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$1" in
    sorndec) "$build/sorndec_fuzz_seeds" "$dir" ;;
    profile) ;;  # fuzz/corpus/profile holds them
    script) cp scripts/*.txt "$dir/" ;;
    rc) "$build/text_fuzz_seeds" rc "$dir" app/resources/*.rc tests/tools/rc/*.rc ;;
    help) "$build/text_fuzz_seeds" help "$dir" app/resources/*.hps tests/tools/helpc/*.hps ;;
  esac
}

# Each target's longest input and memory.
max_len_of() {
  case "$1" in
    sorndec | profile | help) echo 65536 ;;
    *) echo 16384 ;;
  esac
}
rss_limit_of() {
  case "$1" in
    sorndec) echo 4096 ;;
    *) echo 2048 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for target in "${targets[@]}"; do
  case " ${all[*]} " in
    *" $target "*) ;;
    *) echo "fuzz.sh: unknown target '$target' (${all[*]})" >&2; exit 2 ;;
  esac
done

# Runs one target for $2 seconds; its output goes to build/fuzz/<target>.log.
fuzz_one() {
  local target=$1 time=$2
  seeds_of "$target"
  local corpus=$build/corpus/$target
  local artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  local kept=()
  [[ -d fuzz/corpus/$target ]] && kept=("fuzz/corpus/$target")
  # A dictionary of the target's words, where one helps it past its keywords.
  local dict=()
  [[ -f fuzz/dicts/$target.dict ]] && dict=("-dict=fuzz/dicts/$target.dict")
  # -timeout: an input that keeps a target busy for seconds is a finding too.
  "${priority[@]}" "$build/${target}_fuzz" -max_total_time="$time" -timeout=10 -rss_limit_mb="$(rss_limit_of "$target")" \
    -max_len="$(max_len_of "$target")" "${dict[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" "$build/seeds/$target" "${kept[@]}" 2>"$build/$target.log"
}

# What a run of a target came to: its executions, or the end of its log and where the
# input is when it found something.
report() {
  local target=$1 status=$2 log=$build/$1.log
  if ((status != 0)); then
    tail -n 40 "$log" >&2
    echo "fuzz.sh: the $target fuzzer found a problem; the input is in $top/$build/artifacts/$target/" >&2
    return 1
  fi
  echo "$target: $(grep -E "^Done" "$log" | tail -n 1); $(grep -E "stat::peak_rss_mb" "$log" | tail -n 1)"
}

priority=()
if ((parallel)); then
  priority=(nice -n 10)
  echo "== fuzzing ${targets[*]} at once for ${seconds} s"
  pids=()
  for target in "${targets[@]}"; do
    fuzz_one "$target" "$seconds" &
    pids+=($!)
  done
  failed=0
  for i in "${!targets[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${targets[$i]}" "$status" || failed=1
  done
  exit "$failed"
fi

for target in "${targets[@]}"; do
  time=$each
  [[ $target == sorndec ]] && time=$decoder_time
  echo "== fuzzing $target for ${time} s"
  status=0
  fuzz_one "$target" "$time" || status=$?
  report "$target" "$status" || exit 1
done
