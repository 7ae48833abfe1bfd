#include "parallel_strips.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "helper_pool.h"
#include "spin_wait.h"

namespace sorndec {
namespace {

constexpr unsigned kHelpers = HelperPool::kThreads;

std::atomic<HelperPolicy> helper_policy{HelperPolicy::WhenCoresAreSpare};

}  // namespace

void set_helper_policy(HelperPolicy policy) { helper_policy = policy; }

void strip_bounds(std::uint32_t height, unsigned strips, unsigned i, std::uint32_t& first, std::uint32_t& end) {
    first = static_cast<std::uint32_t>(std::uint64_t{height} * i / strips);
    end = static_cast<std::uint32_t>(std::uint64_t{height} * (i + 1) / strips);
}

bool spare_cores() {
    if (helper_policy != HelperPolicy::WhenCoresAreSpare) return helper_policy == HelperPolicy::Always;
    const unsigned cores = std::thread::hardware_concurrency();
    double load = 0;
    if (cores < kHelpers + 1 || getloadavg(&load, 1) != 1) return false;
    return load + kHelpers + 1 <= cores;
}

bool map_in_strips(std::uint32_t height, unsigned strips, const StripWork& work, AbortWatch& watch) {
    if (strips < 1) strips = 1;
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::atomic<unsigned> next_strip{0};
    std::atomic<std::uint32_t> rows_done{0};
    // Takes strips until none are left; false when one failed or the work stopped.
    const auto take_strips = [&](const std::function<void()>* after_batch) {
        for (unsigned i = next_strip++; i < strips && !stop; i = next_strip++) {
            std::uint32_t first = 0;
            std::uint32_t end = 0;
            strip_bounds(height, strips, i, first, end);
            bool ok = false;
            try {
                ok = work.map(first, end, stop, rows_done, after_batch);
            } catch (...) {
                ok = false;
            }
            if (!ok) {
                if (!stop) failed = true;
                stop = true;
                return;
            }
        }
    };

    // Helpers take strips alongside the caller's thread; one that comes late finds none left.
    HelperTask helpers([&] { take_strips(nullptr); });
    if (strips > 1 && spare_cores()) helpers.open(kHelpers);

    std::uint32_t reported = 0;
    const std::function<void()> report = [&] {
        const std::uint32_t done = rows_done.load();
        if (watch.work(std::size_t{done - reported} * work.units_per_row)) stop = true;
        reported = done;
    };
    take_strips(&report);
    // Helpers still on their last strips: keep the callback coming while they finish,
    // spinning at first (they are mid-strip), then sleeping if one is held up.
    const auto over = [&] { return rows_done.load() >= height || stop || failed; };
    constexpr auto kPoll = std::chrono::microseconds(200);
    for (unsigned polls = 0; !over(); ++polls) {
        if (polls < 10) {
            spin_until(over, kPoll);
        } else {
            std::this_thread::sleep_for(kPoll);
        }
        report();
    }
    helpers.close();
    if (!stop) report();
    return !failed && !watch.stopped();
}

}  // namespace sorndec
