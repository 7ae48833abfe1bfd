// Two pieces of work timed side by side in one run: each pair runs both in the same cache
// state (each right after an untimed run of itself, or each after a sweep that flushed every
// cache), alternating which goes first, so that a loaded machine slows both alike. The
// figures are medians over the pairs.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

enum class CacheState { Warm, Cold };

// Writes and reads a buffer four times the last-level cache (32 MB here), so that no byte
// of the work's data is left in any cache.
inline void evict_caches() {
    static std::vector<std::uint64_t> sweep(std::size_t{128} << 20 >> 3);
    static std::uint64_t round = 0;
    ++round;
    for (std::uint64_t& v : sweep) v += round;
    std::uint64_t sum = 0;
    for (const std::uint64_t v : sweep) sum += v;
    benchmark::DoNotOptimize(sum);
}

inline long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
inline long& faults_noted() {
    static long n = 0;
    return n;
}
inline void note_faults(long n) { faults_noted() += n; }

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
double time_ms(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One side of a comparison. `setup` readies it (untimed, before any warming or flushing),
// `work` is the timed part and gives its own time in ms (most wrap themselves in time_ms;
// work made of many calls may leave untimed steps out), `undo` clears up after each run.
struct Side {
    std::function<void()> setup = [] {};
    std::function<double()> work;
    std::function<void()> undo = [] {};
};

struct PairTimes {
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> ratios;
};

inline PairTimes time_pairs(int pairs, CacheState cache, const Side& ours, const Side& reference) {
    const auto run = [cache](const Side& side) {
        side.setup();
        if (cache == CacheState::Cold) {
            evict_caches();
        } else {
            side.work();
            side.undo();
        }
        const double ms = side.work();
        side.undo();
        return ms;
    };
    PairTimes times;
    for (int i = 0; i < pairs; ++i) {
        double a = 0;
        double b = 0;
        if (i % 2 == 0) {
            a = run(ours);
            b = run(reference);
        } else {
            b = run(reference);
            a = run(ours);
        }
        times.ours.push_back(a);
        times.reference.push_back(b);
        times.ratios.push_back(a / b);
    }
    return times;
}

// The medians of both sides, the median of the pairs' ratios and the ratio's goal.
inline void report(benchmark::State& state, const PairTimes& times, const std::string& ours,
                   const std::string& reference, double goal) {
    state.counters[ours + "_ms"] = median(times.ours);
    state.counters[reference + "_ms"] = median(times.reference);
    state.counters["ratio"] = median(times.ratios);
    state.counters["goal"] = goal;
}

}  // namespace bench
