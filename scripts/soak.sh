#!/usr/bin/env bash
# The long soak: builds the optimised flavour and shows 10,000 photos on the headless host
# in the two cycling modes, over a catalogue with broken files, with input at random moments
# of decodes and transitions and every wake through the password dialog. It prints the seed,
# the photos shown, the `objects` counts at the start and the end, resident memory over the
# run and the run time, and fails when a count does not come back, resident memory grows by
# more than 10 % after the first 500 photos, or the program writes to standard error.
#   scripts/soak.sh [--photos N] [--seed N] [--warm-up N] [--depth 4|8|24] [--work DIR]
# (the test command runs a short soak of a few hundred photos among the tests).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
# Quiet when the build is fine; its whole output when it fails.
log=$(mktemp)
if ! ./scripts/build.sh release vmr_soak >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
exec build/release/tests/vmr_soak "$@"
