// The frame of the benchmarks of a program at rest: an --idle_seconds flag before the
// library's own, one run of the benchmark, and the figures of what the program did in it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The command line without --idle_seconds=N, which sets `seconds` (at least 1).
inline std::vector<char*> take_idle_seconds(int argc, char** argv, int* seconds) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0) {
            *seconds = std::max(1, std::atoi(argv[i] + 15));
        } else {
            rest.push_back(argv[i]);
        }
    }
    return rest;
}

// Runs `run` once, as the benchmark `name` in seconds of real time, with the library's
// flags in `flags`.
inline int run_once(const std::string& name, void (*run)(benchmark::State&), std::vector<char*> flags) {
    int count = static_cast<int>(flags.size());
    benchmark::RegisterBenchmark(name.c_str(), run)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
    benchmark::Initialize(&count, flags.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The wake-ups and CPU time counted over `seconds` at rest, in total and per second.
inline void report_rest(benchmark::State& state, int seconds, long long wakeups, double cpu_seconds) {
    state.counters["seconds"] = seconds;
    state.counters["wakeups"] = static_cast<double>(wakeups);
    state.counters["wakeups_per_s"] = static_cast<double>(wakeups) / seconds;
    state.counters["cpu_ms"] = cpu_seconds * 1000.0;
    state.counters["cpu_percent"] = cpu_seconds / seconds * 100.0;
}

}  // namespace bench
