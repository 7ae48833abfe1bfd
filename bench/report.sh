#!/usr/bin/env bash
# Runs every benchmark in bench/ one after another and prints each figure beside its goal,
# met or not, and beside the last run recorded on this machine: a figure more than 5 % worse
# than there is flagged. Each run is kept (the programs' JSON and output, the figures, the
# table) under the record folder, and its figures are added to the history there.
#
#   bench/report.sh [--build-dir=DIR] [--quick] [--only=REGEX] [--record=DIR]
#                   [--idle-seconds=N] [--before=REV|DIR|none] [--from=RUN_DIR]
#
#   --build-dir=DIR    use this build tree as it is (default: build/release, built first with
#                      scripts/build.sh release)
#   --quick            short runs: fewer raster operations and decoder variants, shorter
#                      minimum times, 3 s idle waits, 6 pairs of headless runs
#   --only=REGEX       only the benchmark programs (and headless_cpu) whose names match
#   --record=DIR       where runs and the history are kept (default: BUILD/bench-report)
#   --idle-seconds=N   how long the idle benchmarks watch (default 20, 3 with --quick)
#   --before=REV|DIR   the program the headless CPU figure is set against: a build tree, or
#                      a git revision built once into BUILD/before-REV (default 5ea83b1, the
#                      program before the speed work); none leaves the figure out
#   --from=RUN_DIR     report a kept run again instead of running anything
#
# Programs that need an X display run under xvfb-run (or on $DISPLAY); without either they
# are skipped with a line saying so. The exit code is 0 when every benchmark ran, 1 when one
# failed to (its figures missing), 2 for a wrong option; unmet goals and flags do not change it.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/.." && pwd)

build_dir=""
quick=0
only=""
record=""
idle_seconds=""
before=5ea83b1
from=""
for arg in "$@"; do
  case "$arg" in
    --build-dir=*) build_dir=${arg#*=} ;;
    --quick) quick=1 ;;
    --only=*) only=${arg#*=} ;;
    --record=*) record=${arg#*=} ;;
    --idle-seconds=*) idle_seconds=${arg#*=} ;;
    --before=*) before=${arg#*=} ;;
    --from=*) from=${arg#*=} ;;
    -h | --help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "report.sh: unknown option '$arg' (see --help)" >&2; exit 2 ;;
  esac
done
if [[ -z $idle_seconds ]]; then
  idle_seconds=20
  ((quick)) && idle_seconds=3
fi
if ! [[ $idle_seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "report.sh: --idle-seconds takes a whole number of seconds, not '$idle_seconds'" >&2
  exit 2
fi
if ! command -v jq >/dev/null; then
  echo "report.sh: jq is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

failed=0
note() { echo "$*" >&2; }

# --- the build --------------------------------------------------------------------------

if [[ -z $from ]]; then
  if [[ -z $build_dir ]]; then
    build_dir=$tree/build/release
    note "building into $build_dir ..."
    mkdir -p "$tree/build"
    if ! (cd "$tree" && ./scripts/build.sh release >"$tree/build/report-build.log" 2>&1); then
      cat "$tree/build/report-build.log" >&2
      note "report.sh: the build failed"
      exit 1
    fi
  fi
  build_dir=$(cd "$build_dir" && pwd) || exit 2
  if [[ ! -d $build_dir/bench ]]; then
    echo "report.sh: $build_dir has no bench/ (configured with VMR_BENCH=OFF?)" >&2
    exit 2
  fi
  record=${record:-$build_dir/bench-report}
else
  from=$(cd "$from" && pwd) || exit 2
  record=${record:-$(dirname "$(dirname "$from")")}
fi
mkdir -p "$record/runs" || exit 2
record=$(cd "$record" && pwd)
history=$record/history.tsv

host=$(hostname)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
stamp=$(date -u +%Y-%m-%dT%H:%M:%SZ)
if [[ -n $from ]]; then
  run_dir=$from
  # A kept run is reported as it was recorded: its machine, date and mode.
  if [[ -f $run_dir/machine.txt ]]; then
    # shellcheck source=/dev/null
    source "$run_dir/machine.txt"
  fi
else
  # Two runs within a second are two runs.
  for ((n = 2; ; n++)); do
    run_dir=$record/runs/$stamp-$host
    [[ -e $run_dir ]] || break
    stamp=${stamp%%Z*}Z.$n
  done
  mkdir -p "$run_dir"
  commit=$(git -C "$tree" rev-parse --short HEAD 2>/dev/null || echo unknown)
  load=$(cut -d' ' -f1 /proc/loadavg)
  mode=$( ((quick)) && echo quick || echo full)
  cores=$(nproc)
  {
    printf 'host=%q\ncpu=%q\nstamp=%q\ncommit=%q\nload=%q\nmode=%q\ncores=%q\nonly=%q\n' \
      "$host" "$cpu" "$stamp" "$commit" "$load" "$mode" "$cores" "$only"
  } >"$run_dir/machine.txt"
fi

# --- running the benchmarks ---------------------------------------------------------------

wanted() { [[ -z $only || $1 =~ $only ]]; }

# run NAME [ARGS...]: one benchmark program, its JSON and its output kept in the run folder.
run() {
  local name=$1
  shift
  wanted "$name" || return 0
  local program=$build_dir/bench/$name
  if [[ ! -x $program ]]; then
    note "$name: not built, skipped"
    echo "$name	not built in $build_dir" >>"$run_dir/skipped.tsv"
    return 0
  fi
  note "running $name ..."
  local start=$SECONDS
  if ! "$@" "$program" --benchmark_out="$run_dir/$name.json" --benchmark_out_format=json \
      "${flags[@]}" >"$run_dir/$name.log" 2>&1 || [[ ! -s $run_dir/$name.json ]]; then
    note "$name failed; its output:"
    tail -20 "$run_dir/$name.log" >&2
    echo "$name	failed to run (see $name.log)" >>"$run_dir/skipped.tsv"
    rm -f "$run_dir/$name.json"
    failed=1
  fi
  note "  $((SECONDS - start)) s"
  echo "$name" >>"$run_dir/order.txt"
}

# Programs that show real windows: under xvfb-run at 1920 x 1080, else on $DISPLAY.
x_wrapper=()
x_available() {
  if command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
    x_wrapper=(xvfb-run -a -s "-screen 0 1920x1080x24 -noreset -nolisten tcp")
  elif [[ -n ${DISPLAY:-} ]]; then
    x_wrapper=(env)
  else
    return 1
  fi
}
skip_without_x() {
  wanted "$1" || return 0
  note "$1: no X display (neither Xvfb nor DISPLAY), skipped"
  echo "$1	skipped: no X display (install xvfb or set DISPLAY)" >>"$run_dir/skipped.tsv"
}

# The headless program on a state-only script, user plus system CPU of each run in ms,
# alternating with the earlier program: median over the pairs, and their ratio.
headless_cpu() {
  local name=headless_cpu
  wanted "$name" || return 0
  local now=$build_dir/bin/vmr
  if [[ ! -x $now ]]; then
    echo "$name	skipped: no $now" >>"$run_dir/skipped.tsv"
    return 0
  fi
  local then_vmr=""
  if [[ $before != none ]]; then
    if [[ ! -x $before/bin/vmr ]] && ! git -C "$tree" rev-parse -q --verify "$before^{commit}" >/dev/null; then
      echo "$name	skipped: --before=$before is neither a build tree nor a revision" >>"$run_dir/skipped.tsv"
      return 0
    fi
    then_vmr=$(earlier_program "$before") || {
      echo "$name	skipped: could not build the earlier program $before (see before-build.log)" \
        >>"$run_dir/skipped.tsv"
      return 0
    }
  fi
  note "running $name ..."
  local scratch
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vmr-report-XXXXXX")
  mkdir -p "$scratch/windows" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  printf 'state\n' >"$scratch/state.txt"
  local pairs=$( ((quick)) && echo 6 || echo 30)
  local i side
  for ((i = 0; i < pairs; i++)); do
    for side in $( ((i % 2)) && echo "then now" || echo "now then"); do
      [[ $side == then && -z $then_vmr ]] && continue
      local program=$now
      [[ $side == then ]] && program=$then_vmr
      local TIMEFORMAT="$side %3U %3S"
      # Each program on its own photos folder (the earlier one loads its modules from there).
      { time XDG_RUNTIME_DIR=$scratch/runtime "$program" --host=headless \
          --windows-dir="$scratch/windows" --script="$scratch/state.txt" >/dev/null 2>&1; } 2>>"$scratch/times.txt"
      local code=$?
      if ((code != 0)); then
        echo "$name	failed: $program exited with $code on a state-only script" >>"$run_dir/skipped.tsv"
        failed=1
        rm -rf "$scratch"
        return 0
      fi
    done
  done
  awk -v before="$before" '
    function median(a, n,    i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { ms = ($2 + $3) * 1000; if ($1 == "now") now[++n] = ms; else was[++m] = ms }
    END {
      printf "headless state-only script, CPU\t%.1f\tms\t-\t-\tlower\n", median(now, n)
      if (m > 0) {
        printf "headless state-only script, CPU at %s\t%.1f\tms\t-\t-\tnone\n", before, median(was, m)
        printf "headless state-only script, CPU against %s\t%.3f\tx\t<=\t0.6\tlower\n", before, median(now, n) / median(was, m)
      }
    }' "$scratch/times.txt" >"$run_dir/$name.tsv"
  cp "$scratch/times.txt" "$run_dir/$name.log"
  rm -rf "$scratch"
  echo "$name" >>"$run_dir/order.txt"
}

# imj on the worst inputs, each within the 5 s of CPU and 1 GiB it must keep to: the most
# CPU and memory any input took, and how many ended by a signal rather than an exit (a
# refusal is exit 1). Each input's line is in the kept log.
imj_limits() {
  local name=imj_limits_bench
  wanted "$name" || return 0
  local program=$build_dir/bench/$name
  if [[ ! -x $program ]]; then
    echo "$name	not built in $build_dir" >>"$run_dir/skipped.tsv"
    return 0
  fi
  note "running $name ..."
  local start=$SECONDS
  if ! "$program" --limits >"$run_dir/$name.log" 2>&1; then
    echo "$name	failed to run (see $name.log)" >>"$run_dir/skipped.tsv"
    failed=1
    return 0
  fi
  awk '
    NR <= 2 { next }
    {
      # Each line: the input, its bytes, CPU seconds and peak MiB, and how it ended.
      for (i = 2; i + 3 <= NF; i++) {
        if ($i ~ /^[0-9]+$/ && $(i + 1) ~ /^[0-9]+\.[0-9]+$/ && $(i + 2) ~ /^[0-9]+$/ && $(i + 3) ~ /^(exit|killed)$/) break
      }
      if (i + 3 > NF) next
      ++inputs
      if ($(i + 1) + 0 > cpu) cpu = $(i + 1) + 0
      if ($(i + 2) + 0 > memory) memory = $(i + 2) + 0
      if ($(i + 3) != "exit") ++signalled
    }
    END {
      if (!inputs) exit 1
      printf "imj, the most CPU any of %d inputs took\t%s\ts\t<=\t5\tlower\n", inputs, cpu
      printf "imj, the most memory any input took\t%d\tMiB\t<=\t1024\tlower\n", memory
      printf "imj, inputs that ended by a signal\t%d\t-\t<=\t0\tlower\n", signalled
    }' "$run_dir/$name.log" >"$run_dir/$name.tsv" || {
    echo "$name	its output names no input (see $name.log)" >>"$run_dir/skipped.tsv"
    rm -f "$run_dir/$name.tsv"
    failed=1
    return 0
  }
  note "  $((SECONDS - start)) s"
  echo "$name" >>"$run_dir/order.txt"
}

# The vmr of an earlier program: a build tree given, or a revision built once (sources from
# git archive, without tests or benchmarks) into BUILD/before-REV.
earlier_program() {
  local what=$1
  if [[ -x $what/bin/vmr ]]; then
    echo "$what/bin/vmr"
    return 0
  fi
  local rev
  rev=$(git -C "$tree" rev-parse --short "$what^{commit}" 2>/dev/null) || return 1
  local dir=$build_dir/before-$rev
  if [[ ! -x $dir/build/bin/vmr ]]; then
    note "building the program at $rev into $dir (once) ..."
    rm -rf "$dir"
    mkdir -p "$dir/src"
    (
      set -e
      git -C "$tree" archive "$rev" | tar -x -C "$dir/src"
      cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_BENCH=OFF
      local targets=() target
      local known
      known=$(cmake --build "$dir/build" --target help)
      for target in vmr sorndec varnoke varnoke_x dravelt win16 win16_sdl vmr_help_files sample_photos; do
        grep -q "^$target:" <<<"$known" && targets+=(--target "$target")
      done
      cmake --build "$dir/build" -j 8 "${targets[@]}"
    ) >"$dir/before-build.log" 2>&1 || { cp "$dir/before-build.log" "$run_dir/" 2>/dev/null; return 1; }
  fi
  echo "$dir/build/bin/vmr"
}

if [[ -z $from ]]; then
  rm -f "$run_dir/skipped.tsv" "$run_dir/order.txt"
  quick_times=()
  ((quick)) && quick_times=(--benchmark_min_time=0.05)

  flags=(); run dib_to_screen_bench
  flags=(); run wipe_blit_bench
  flags=()
  ((quick)) && flags=("--benchmark_filter=/(SRCINVERT|SRCAND|DSTINVERT)/")
  run raster_op_bench
  flags=("${quick_times[@]}"); run pixel_kernels_bench
  flags=("${quick_times[@]}"); run strip_blit_bench
  flags=(); run transition_bench
  flags=("${quick_times[@]}"); run profile_bench
  flags=("${quick_times[@]}"); run dos_view_bench
  flags=(); run startup_bench
  flags=()
  ((quick)) && flags=("--benchmark_filter=-(helpers:2|AbortLatency/helpers:[12])")
  run sorndec_bench
  flags=(--idle_seconds="$idle_seconds"); run idle_wait_bench
  headless_cpu
  imj_limits
  if x_available; then
    flags=("${quick_times[@]}"); run sdl_present_bench "${x_wrapper[@]}"
  else
    skip_without_x sdl_present_bench
  fi
  # It starts an Xvfb of its own.
  if command -v Xvfb >/dev/null; then
    for idle_mode in watching blanked; do
      flags=(--idle_seconds="$idle_seconds" --mode="$idle_mode")
      if wanted sdl_idle_bench; then
        run sdl_idle_bench
        [[ -f $run_dir/sdl_idle_bench.json ]] && mv "$run_dir/sdl_idle_bench.json" "$run_dir/sdl_idle_bench.$idle_mode.json"
        [[ -f $run_dir/sdl_idle_bench.log ]] && mv "$run_dir/sdl_idle_bench.log" "$run_dir/sdl_idle_bench.$idle_mode.log"
        sed -i "\$s/.*/sdl_idle_bench.$idle_mode/" "$run_dir/order.txt"
      fi
    done
  else
    skip_without_x sdl_idle_bench
  fi
  # A program added to bench/ that this list does not know yet still runs, with its defaults.
  for program in "$build_dir"/bench/*_bench; do
    [[ -x $program ]] || continue
    name=$(basename "$program")
    case " dib_to_screen_bench wipe_blit_bench raster_op_bench pixel_kernels_bench strip_blit_bench transition_bench profile_bench dos_view_bench startup_bench sorndec_bench idle_wait_bench imj_limits_bench sdl_present_bench sdl_idle_bench " in
      *" $name "*) ;;
      *) flags=("${quick_times[@]}"); run "$name" ;;
    esac
  done
fi

# --- the figures, against their goals and the last run ------------------------------------

figures=$run_dir/figures.tsv
: >"$figures"
# In the order they ran, where that was noted.
if [[ -f $run_dir/order.txt ]]; then
  mapfile -t outputs <"$run_dir/order.txt"
else
  outputs=()
  for output in "$run_dir"/*.json "$run_dir"/*.tsv; do
    name=$(basename "$output")
    case $name in figures.tsv | skipped.tsv | not_measured.tsv) ;; *) [[ -e $output ]] && outputs+=("${name%.*}") ;; esac
  done
fi
for name in "${outputs[@]}"; do
  if [[ -f $run_dir/$name.json ]]; then
    jq -r --arg bench "${name%%.*}" -f "$here/report_figures.jq" "$run_dir/$name.json" | sed "s/^/$name\t/" >>"$figures" ||
      failed=1
  elif [[ -f $run_dir/$name.tsv ]]; then
    sed "s/^/$name\t/" "$run_dir/$name.tsv" >>"$figures"
  fi
done

# Goals of the speed and install work that some figure should stand for (a pattern of the
# figures' titles :: the goal); those no benchmark reported are named (a run of only some
# programs names none).
not_measured=$run_dir/not_measured.tsv
cat "$run_dir/skipped.tsv" >"$not_measured" 2>/dev/null
if [[ -z ${only:-} ]]; then
  cut -f2 "$figures" >"$run_dir/titles.txt"
  while read -r line; do
    pattern=${line%% :: *}
    grep -qiE -- "$pattern" "$run_dir/titles.txt" ||
      printf '%s\tno benchmark reports it\n' "${line#* :: }" >>"$not_measured"
  done <<'GOALS'
TrueColorAgainstMemcpy out of cache ratio :: 24-bit photo onto true colour, <= 1.5 x memcpy out of cache
TrueColorAgainstMemcpy in cache ratio :: 24-bit photo onto true colour, <= 2.5 x memcpy in cache
WipeBlits :: the blits of a wipe, <= 1.1 x memcpy
EightBitsOnto256Colors :: 8-bit photo onto 256 colours, <= 2 x the true-colour conversion
FourBitsOnto16Colors :: 4-bit photo onto 16 colours, <= 2 x the true-colour conversion
RasterOperation :: each raster operation, <= 1.5 x SRCCOPY
Mode0.*ratio :: decoder mode 0, <= 1.15 x libjpeg's RGB decode
Mode0.*cpu ratio :: decoder mode 0 CPU, <= 1.15 x libjpeg's RGB decode
Mode2.*helpers ratio :: decoder mode 2, wall <= 0.7 x libjpeg's two-pass quantiser
Mode2.*cpu ratio :: decoder mode 2 CPU, <= 1.0 x libjpeg's two-pass quantiser
Mode3.*helpers ratio :: decoder mode 3, wall <= 0.7 x libjpeg's two-pass quantiser
Mode4 (Gray|16).*ratio :: decoder mode 4 with 16 dithered grays, wall <= 1.1 x, CPU <= 1.3 x libjpeg's gray decode
Mode4.*256.*ratio :: decoder mode 4 with 256 grays, <= 1.1 x libjpeg's gray decode
AbortLatency :: abort within 5 ms
lookup :: path lookup in a folder of 1,200 files, <= 20 us after the first
WIN.INI opens :: a start-up lists the Windows directory and the photos folder and opens WIN.INI once each
start-up, 1,000 photos over none :: start-up with 1,000 photos, <= 50 ms over none
GetProfileString :: a WIN.INI read with 100,000 keys, <= 10 ms
WriteProfileString :: a WIN.INI write with 100,000 keys, <= 30 ms
CPU against :: headless state-only script CPU, <= 0.6 x the program before the speed work
GOALS
fi

table=$run_dir/table.txt
# shellcheck disable=SC2154  # host, cpu, stamp, commit, load, mode come from machine.txt
{
  echo "Machine: ${host} (${cpu:-unknown CPU}, ${cores:-?} cores), load average ${load:-?} at the start"
  echo "Run: ${stamp}, commit ${commit:-unknown}, ${mode:-full} run"
  awk -F'\t' -v host="$host" -v stamp="$stamp" -v history="$history" -v skipped="$not_measured" '
    function number(v) { return v == "-" ? "-" : sprintf(v >= 10000 || v <= -10000 ? "%.0f" : "%.4g", v) }
    function shown(v, unit) { return unit == "-" || v == "-" ? number(v) : number(v) " " unit }
    function keep(text) { lines[++n] = text }
    function trimmed(text, from) { sub(/ +$/, "", text); return substr(text, from + 1) }
    BEGIN {
      # The last value recorded for each figure on this machine, from another run.
      while ((getline line < history) > 0) {
        split(line, h, "\t")
        if (h[2] == host && h[1] != stamp) { last[h[4] "\t" h[5]] = h[6]; last_unit[h[4] "\t" h[5]] = h[7] }
      }
      width = length("Figure")
    }
    {
      bench = $1; title = $2; value = $3; unit = $4; op = $5; goal = $6; better = $7
      group = bench; sub(/\..*/, "", group)
      if (group != kept_group) { keep(""); keep("\t" group); kept_group = group }
      if (length(title) > width) width = length(title)
      if (op == "!") { keep(title "\tdid not run: " goal); ++errors; next }
      status = ""
      if (op == "<=") status = value + 0 <= goal + 0 ? "met" : "NOT MET"
      if (op == ">=") status = value + 0 >= goal + 0 ? "met" : "NOT MET"
      if (status == "met") ++met; else if (status != "") ++unmet
      goal_text = op == "-" ? "-" : op " " shown(goal, unit)
      key = bench "\t" title
      previous = "-"; change = ""
      if ((key in last) && last_unit[key] == unit) {
        ++compared
        previous = shown(last[key], unit)
        if (last[key] + 0 != 0) {
          delta = (value - last[key]) / (last[key] < 0 ? -last[key] : last[key]) * 100
          change = sprintf("%+.1f %%", delta)
          worse = better == "higher" ? -delta : better == "lower" ? delta : 0
          if (worse > 5) { change = change "  WORSE by more than 5 %"; ++flagged }
        }
      }
      keep(title "\t" shown(value, unit) "\t" goal_text "\t" status "\t" previous "\t" change)
      ++count
    }
    END {
      while ((getline line < skipped) > 0) {
        split(line, s, "\t")
        if (!header) { keep(""); keep("\tNot measured"); header = 1 }
        keep("\t  " s[1] ": " s[2])
      }
      # The last run'"'"'s columns only where there is one to compare with.
      row = "  %-" width "s %12s  %-12s %-8s" (compared ? " %12s  %s" : "")
      print trimmed(sprintf(row, "Figure", "Value", "Goal", "", "Last run", "Change"), 0)
      for (i = 1; i <= n; i++) {
        k = split(lines[i], f, "\t")
        if (lines[i] == "") print ""
        else if (f[1] == "") print f[2]
        else if (k == 2) printf "  %-" width "s %s\n", f[1], f[2]
        else print trimmed(sprintf(row, f[1], f[2], f[3], f[4], f[5], f[6]), 0)
      }
      print ""
      printf "%d figures: %d with a goal met, %d not met, %d more than 5 %% worse than the last run%s\n",
        count, met, unmet, flagged, errors ? sprintf("; %d did not run", errors) : ""
    }' "$figures"
} | tee "$table"

# --- the record ---------------------------------------------------------------------------

if ! grep -q "^$stamp	$host	" "$history" 2>/dev/null; then
  awk -F'\t' -v OFS='\t' -v host="$host" -v stamp="$stamp" -v mode="${mode:-full}" \
    '$5 != "!" { print stamp, host, mode, $1, $2, $3, $4, $5, $6, $7 }' "$figures" >>"$history"
fi
note "kept in $run_dir; history in $history"
exit "$failed"
