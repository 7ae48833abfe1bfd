#include "parallel_strips.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "helper_pool.h"
#include "spin_wait.h"

namespace sorndec {
namespace {

constexpr unsigned kHelpers = HelperPool::kThreads;

std::atomic<HelperPolicy> helper_policy{HelperPolicy::WhenCoresAreSpare};

// The cores this process may run on: those of its affinity mask, which a container or
// `taskset` narrows, not all the machine has.
unsigned usable_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

// The caller's thread wakes at least this often while helpers finish, to call back.
constexpr auto kReportEvery = std::chrono::microseconds(500);

}  // namespace

void set_helper_policy(HelperPolicy policy) { helper_policy = policy; }

unsigned strip_count(std::uint32_t height, std::uint32_t strip_rows) {
    return std::max(1u, static_cast<unsigned>((height + strip_rows - 1) / strip_rows));
}

void strip_bounds(std::uint32_t height, std::uint32_t strip_rows, unsigned i, std::uint32_t& first,
                  std::uint32_t& end) {
    first = std::min<std::uint32_t>(height, i * strip_rows);
    end = std::min<std::uint32_t>(height, first + strip_rows);
}

unsigned spare_helpers(unsigned wanted) {
    switch (helper_policy.load()) {
        case HelperPolicy::Always: return wanted;
        case HelperPolicy::Never: return 0;
        case HelperPolicy::WhenCoresAreSpare: break;
    }
    double load = 0;
    if (getloadavg(&load, 1) != 1) return 0;
    const double spare = static_cast<double>(usable_cores()) - 1 - load;
    return spare < 1 ? 0 : std::min(wanted, static_cast<unsigned>(spare));
}

bool map_in_strips(std::uint32_t height, std::uint32_t strip_rows, const StripWork& work, AbortWatch& watch) {
    const unsigned strips = strip_count(height, strip_rows);
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::atomic<unsigned> next_strip{0};
    std::atomic<std::uint32_t> rows_done{0};
    // Helpers that finish the last strip tell the caller's thread, which may be asleep.
    std::atomic<unsigned> strips_left{strips};
    std::mutex over_mutex;
    std::condition_variable over_signal;
    // Takes strips until none are left; false when one failed or the work stopped.
    const auto take_strips = [&](const std::function<void()>* after_batch) {
        for (unsigned i = next_strip++; i < strips && !stop; i = next_strip++) {
            std::uint32_t first = 0;
            std::uint32_t end = 0;
            strip_bounds(height, strip_rows, i, first, end);
            bool ok = false;
            try {
                ok = work.map(first, end, stop, rows_done, after_batch);
            } catch (...) {
                ok = false;
            }
            if (!ok) {
                if (!stop) failed = true;
                stop = true;
            }
            if (strips_left.fetch_sub(1) == 1 || !ok) {
                { std::lock_guard lock(over_mutex); }
                over_signal.notify_one();
            }
            if (!ok) return;
        }
    };

    // Helpers take strips alongside the caller's thread; one that comes late finds none left.
    HelperTask helpers([&] { take_strips(nullptr); });
    if (strips > 1) {
        if (const unsigned n = spare_helpers(std::min(kHelpers, strips - 1)); n > 0) helpers.open(n);
    }

    std::uint32_t reported = 0;
    const std::function<void()> report = [&] {
        const std::uint32_t done = rows_done.load();
        if (watch.work(std::size_t{done - reported} * work.units_per_row)) stop = true;
        reported = done;
    };
    take_strips(&report);
    // Helpers still on their last strips: keep the callback coming while they finish,
    // spinning briefly (they are mid-strip), then asleep until they are done or it is time
    // to call back.
    const auto over = [&] { return strips_left.load() == 0 || stop || failed; };
    if (!over() && !spin_briefly(over)) {
        std::unique_lock lock(over_mutex);
        while (!over()) {
            over_signal.wait_for(lock, kReportEvery, over);
            lock.unlock();
            report();
            lock.lock();
        }
    }
    helpers.close();
    if (!stop) report();
    return !failed && !watch.stopped();
}

}  // namespace sorndec
