# One benchmark program's JSON output (--benchmark_out_format=json) as figure lines for
# bench/report.sh, tab-separated:
#   title  value  unit  op  goal  better
# op is <= or >= with the goal beside it, or "-" (and goal "-") for a figure without a goal;
# better says which way is an improvement (lower or higher); a benchmark that did not run
# gives op "!" and its message as the goal. Called with --arg bench PROGRAM_NAME.
#
# Goals come from the benchmark's own counters where it reports them (ratio beside goal or
# target, P_ratio beside P_target, worst_ms beside target_ms, X beside X_goal, our PSNR
# beside libjpeg's), else from the table below.

def readable:
  sub("^BM_"; "")
  | gsub("/(iterations|repeats|min_time):[^/]*"; "")
  | gsub("/(manual|real)_time(_[a-z]+)?$"; "")
  | gsub("cold:0"; "in cache") | gsub("cold:1"; "out of cache")
  | gsub("depth:24"; "true colour") | gsub("depth:8"; "256 colours") | gsub("depth:4"; "16 colours")
  | gsub("helpers:0"; "helpers when spare") | gsub("helpers:1"; "helpers") | gsub("helpers:2"; "no helpers")
  | gsub("flags:16842754"; "mode 2") | gsub("flags:16842755"; "mode 3")
  | gsub("flags:16842756"; "mode 4 16 grays") | gsub("flags:4$"; "mode 4 256 grays") | gsub("flags:0"; "mode 0")
  | gsub("path:0"; "scalar") | gsub("path:1"; "SSSE3") | gsub("path:2"; "AVX2")
  | gsub("[/_]"; " ");


def row($title; $value; $unit; $op; $goal; $better):
  [$title, ($value | tostring), $unit, $op, ($goal | tostring), $better] | @tsv;
def at_most($title; $value; $unit; $goal): row($title; $value; $unit; "<="; $goal; "lower");
def at_least($title; $value; $unit; $goal): row($title; $value; $unit; ">="; $goal; "higher");
def info($title; $value; $unit): row($title; $value; $unit; "-"; "-"; "lower");
def time_info($b; $title): info($title; $b.real_time; $b.time_unit);

# Figures that the benchmark's counters carry with their goals.
def counter_figures($b; $title):
  (if $b.ratio != null and ($b.goal // $b.target) != null then at_most($title + " ratio"; $b.ratio; "x"; $b.goal // $b.target) else empty end),
  ($b | to_entries[]
     | select((.key | endswith("_ratio")) and $b[(.key | rtrimstr("ratio")) + "target"] != null)
     | at_most($title + " " + (.key | gsub("_"; " ")); .value; "x"; $b[(.key | rtrimstr("ratio")) + "target"])),
  (if $b.worst_ms != null and $b.target_ms != null then at_most($title + " worst"; $b.worst_ms; "ms"; $b.target_ms) else empty end),
  (if $b.psnr_ours_db != null and $b.psnr_libjpeg_db != null then at_least($title + " PSNR"; $b.psnr_ours_db; "dB"; $b.psnr_libjpeg_db) else empty end),
  ($b | to_entries[] | select($b[.key + "_goal"] != null) | at_most($title + " " + (.key | gsub("_"; " ")); .value; "-"; $b[.key + "_goal"]));

# Goals the issues give for benchmarks that do not report them, and their plain figures.
def table_figures($bench; $b; $title):
  if $bench == "profile_bench" then
    if ($b.name | startswith("BM_Write")) then at_most($title; $b.real_time; "ms"; 30) else at_most($title; $b.real_time; "ms"; 10) end
  elif $bench == "transition_bench" then
    if $b.frame_ms_mean != null then
      at_most($title + " frame mean"; $b.frame_ms_mean; "ms"; 3),
      at_most($title + " frame max"; $b.frame_ms_max; "ms"; 3),
      at_most($title + " bytes copied per byte changed"; $b.bytes_per_changed_max; "x"; 1),
      info($title + " length"; $b.duration_ms; "ms")
    elif $b.finish_ms_max != null then info($title + " finish max"; $b.finish_ms_max; "ms")
    else empty end
  elif $bench == "strip_blit_bench" then
    time_info($b; $title),
    (if $b.bytes_covered != null and $b.bytes_covered > 0 then
       at_most($title + " bytes counted per byte covered"; $b.bytes_counted / $b.bytes_covered; "x"; 1) else empty end)
  elif $bench == "idle_wait_bench" or $bench == "sdl_idle_bench" then
    if $b.wakeups_per_s != null then
      # "About one wake-up a second": every blocking X round trip counts as one of its own.
      at_most($title + " wake-ups"; $b.wakeups_per_s; "/s"; 2),
      at_most($title + " CPU"; $b.cpu_percent; "%"; (if ($b.name | test("blanked")) then 0.1 else 0.05 end))
    else empty end
  elif $bench == "startup_bench" and $b.win_ini_opens != null then
    at_most($title + " Windows directory listings"; $b.windows_dir_listings; "-"; 1),
    at_most($title + " photos folder listings"; $b.photos_dir_listings; "-"; 1),
    at_most($title + " WIN.INI opens"; $b.win_ini_opens; "-"; 1)
  elif $bench == "dos_view_bench" then
    if ($b.name | test("Later")) then at_most($title; $b.real_time; $b.time_unit; 20) else time_info($b; $title) end,
    (if $b.folder_reads_per_lookup != null then info($title + " folder reads per lookup"; $b.folder_reads_per_lookup; "-") else empty end)
  elif $bench == "dib_to_screen_bench" and $b.first_ms != null then
    info($title + " first"; $b.first_ms; "ms"), info($title + " later"; $b.later_ms; "ms")
  else empty end;

def figures($bench; $b):
  ($b.name | readable) as $title
  | if $b.error_occurred then row($title; "-"; "-"; "!"; $b.error_message; "lower")
    else [counter_figures($b; $title), table_figures($bench; $b; $title)] as $found
    | if ($found | length) > 0 then $found[] else time_info($b; $title) end
    end;

# Repeated runs count once: their median where the benchmark reports aggregates.
def one_per_run:
  . as $all
  | reduce (.[].run_name) as $n ([]; if any(.[]; . == $n) then . else . + [$n] end)
  | .[] as $n
  | ($all | map(select(.run_name == $n)))
  | (map(select(.aggregate_name == "median")) | first) // (map(select(.run_type == "iteration")) | last);

# Start-up: 1,000 photos against none, each side's median.
def startup_figures:
  [.benchmarks[] | select(.name | test("StartUpToTheSettingsDialog")) | select(.aggregate_name == "median" or .run_type == "iteration")] as $runs
  | ($runs | map(select(.name | test("/0(/|$)"))) | first) as $none
  | ($runs | map(select(.name | test("/1000(/|$)"))) | first) as $many
  | if $none == null or $many == null then ($runs[] | figures("startup_bench"; .))
    elif $none.error_occurred or $many.error_occurred then
      row("start-up, 1,000 photos over none"; "-"; "-"; "!"; ($none.error_message // $many.error_message); "lower")
    else
      info("start-up, no photos"; $none.real_time; $none.time_unit),
      info("start-up, 1,000 photos"; $many.real_time; $many.time_unit),
      at_most("start-up, 1,000 photos over none"; $many.real_time - $none.real_time; $many.time_unit; 50)
    end,
  (.benchmarks | map(select(.name | test("StartUpToTheSettingsDialog") | not)) | one_per_run | figures("startup_bench"; .));

if $bench == "startup_bench" then startup_figures
else .benchmarks | one_per_run | select(. != null) | figures($bench; .)
end
