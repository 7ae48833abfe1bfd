#!/usr/bin/env bash
# bench/report.sh on a kept run (benchmark JSON of the fixture, trimmed from real output) and a
# history: each figure met or not against its goal, flagged only when more than 5 % worse
# than the last run recorded on the same machine (lower is better for times, higher for
# PSNR), a benchmark that did not run and one that was skipped named, and the run added to
# the history once however often it is reported.
#   report_sh_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/vmr-report-sh-XXXXXX")
trap 'rm -rf "$work"' EXIT

run=$work/record/runs/2026-01-02T00:00:00Z-testhost
mkdir -p "$run"
cp "$source_dir/tests/bench/fixture/"*.json "$run/"
printf 'host=testhost\ncpu=Test\\ CPU\nstamp=2026-01-02T00:00:00Z\ncommit=abc1234\nload=0.5\nmode=full\ncores=4\n' \
  >"$run/machine.txt"
printf 'sdl_present_bench\tskipped: no X display\n' >"$run/skipped.tsv"

# Two earlier runs here (the later one counts) and one on another machine (never compared).
history=$work/record/history.tsv
tab=$'\t'
{
  for row in \
    "2026-01-01T00:00:00Z testhost profile_bench GetProfileStringLastKey 5.4 ms" \
    "2026-01-01T12:00:00Z testhost profile_bench GetProfileStringLastKey 5.0 ms" \
    "2026-01-01T12:00:00Z testhost profile_bench GetProfileStringKeyList 23.5 ms" \
    "2026-01-01T12:00:00Z testhost profile_bench WriteProfileStringLastKey 19.0 ms" \
    "2026-01-01T12:00:00Z testhost sorndec_bench Mode2_236Colors_vs_TwoPassFs_helpers_ratio 0.64 x" \
    "2026-01-01T12:00:00Z testhost sorndec_bench Mode2_236Colors_vs_TwoPassFs_helpers_PSNR 37.5 dB" \
    "2026-01-01T18:00:00Z otherhost profile_bench GetProfileStringKeyList 1.0 ms"; do
    read -r stamp host bench title value unit <<<"$row"
    echo "$stamp${tab}$host${tab}full${tab}$bench${tab}${title//_/ }${tab}$value${tab}$unit${tab}-${tab}-${tab}lower"
  done
} >"$history"

"$source_dir/bench/report.sh" --from="$run" >"$work/table.txt" 2>"$work/stderr.txt"
code=$?
table=$work/table.txt

fail() {
  echo "FAIL: $*"
  echo "--- the table:"
  cat "$table"
  echo "--- standard error:"
  cat "$work/stderr.txt"
  exit 1
}

((code == 0)) || fail "exit code $code"
# expect TITLE PATTERN: the figure's line matches the extended regular expression.
expect() {
  local line
  line=$(grep -F "  $1 " "$table") || fail "no line for '$1'"
  [[ $line =~ $2 ]] || fail "'$1': expected /$2/ in: $line"
}
expect "GetProfileStringLastKey" "5.5 ms +<= 10 ms +met +5 ms +\+10.0 % +WORSE"
expect "GetProfileStringKeyList" "23.9 ms +<= 10 ms +NOT MET +23.5 ms +\+1.7 %$"
expect "WriteProfileStringLastKey" "18 ms +<= 30 ms +met +19 ms +-5.3 %$"
expect "start-up, 1,000 photos over none" "60 ms +<= 50 ms +NOT MET +- *$"
expect "start-up, no photos" "25 ms +- +- *$"
expect "Mode2 236Colors vs TwoPassFs helpers ratio" "0.65 x +<= 0.7 x +met +0.64 x +\+1.6 %$"
expect "Mode2 236Colors vs TwoPassFs helpers cpu ratio" "1.2 x +<= 1 x +NOT MET"
expect "Mode2 236Colors vs TwoPassFs helpers PSNR" "35.1 dB +>= 32.2 dB +met +37.5 dB +-6.4 % +WORSE"
expect "AbortLatency helpers mode 3 worst" "8.6 ms +<= 5 ms +NOT MET"
expect "Mode4 Gray vs GrayDecode no helpers" "did not run: RainDrops.jpg"
grep -q "^  sdl_present_bench: skipped: no X display$" "$table" || fail "the skipped benchmark is not named"
grep -q "^Machine: testhost (Test CPU, 4 cores)" "$table" || fail "no machine line"
grep -q "^10 figures: 4 with a goal met, 4 not met, 2 more than 5 % worse than the last run; 1 did not run$" \
  "$table" || fail "wrong summary"

# The run joins the history once, with the figures that ran.
recorded=$(grep -c "^2026-01-02T00:00:00Z${tab}testhost${tab}" "$history")
((recorded == 10)) || fail "$recorded lines of the run in the history, not 10"
"$source_dir/bench/report.sh" --from="$run" >/dev/null 2>&1
recorded=$(grep -c "^2026-01-02T00:00:00Z${tab}testhost${tab}" "$history")
((recorded == 10)) || fail "reported again, the run has $recorded lines in the history"
echo "PASS"
