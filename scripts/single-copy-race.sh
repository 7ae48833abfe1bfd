#!/usr/bin/env bash
# Starts a second copy of a program at a random moment within 50 ms of the first copy's
# end, as often as asked (default 200), and fails unless exactly one copy ran each time:
# the first one raised, or the second one on its own. Prints the seed and the counts.
# Uses the release build (./scripts/build.sh release first).
set -euo pipefail
cd "$(dirname "$0")/.."

starts=${1:-200}
tests=build/release/tests/win16_single_copy_tests
if [[ ! -x $tests ]]; then
  echo "single-copy-race.sh: $tests is missing: run ./scripts/build.sh release first" >&2
  exit 2
fi
VMR_EXIT_RACE_STARTS=$starts "$tests" --gtest_filter='SingleCopyTest.ExactlyOneCopyRunsWhenTheFirstEndsAroundASecondStart' |
  grep -E '^(seed|[0-9]+ starts|\[  (PASSED|FAILED)|.*(nobody runs|yet the second ran))'
