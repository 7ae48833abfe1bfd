#include "parallel_strips.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sorndec {

bool map_in_strips(std::uint32_t height, unsigned strips, const StripWork& work, AbortWatch& watch) {
    if (strips < 1) strips = 1;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = 0;
    bool all_mapped = true;
    const auto strip_end = [&](unsigned i) { return static_cast<std::uint32_t>(std::uint64_t{height} * (i + 1) / strips); };

    std::vector<std::thread> helpers;
    std::vector<unsigned> inline_strips;  // strips no thread could be started for
    for (unsigned i = 1; i < strips; ++i) {
        const std::uint32_t first = strip_end(i - 1);
        const std::uint32_t end = strip_end(i);
        {
            std::lock_guard lock(mutex);
            ++running;
        }
        try {
            helpers.emplace_back([&, first, end] {
                bool ok = false;
                try {
                    ok = work.map(first, end, stop, false);
                } catch (...) {
                    ok = false;
                }
                std::lock_guard lock(mutex);
                if (!ok) all_mapped = false;
                --running;
                finished.notify_one();
            });
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex);
            --running;
            inline_strips.push_back(i);
        }
    }

    bool ok = work.map(0, strip_end(0), stop, true);
    for (unsigned i : inline_strips) {
        if (ok) ok = work.map(strip_end(i - 1), strip_end(i), stop, true);
    }
    if (!ok) stop = true;
    // Wait for the helpers, asking the watch meanwhile so the callback still comes often.
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            if (!finished.wait_for(lock, std::chrono::microseconds(500), [&] { return running == 0; })) {
                lock.unlock();
                if (watch.check()) stop = true;
                lock.lock();
            }
        }
    }
    for (std::thread& t : helpers) t.join();
    return ok && all_mapped && !watch.stopped();
}

}  // namespace sorndec
