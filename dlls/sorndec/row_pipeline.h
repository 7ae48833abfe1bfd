// Hands decoded rows to a helper thread as they arrive, so that work on finished rows
// (dithering, colour statistics) runs while the decoder produces the next ones. Rows are
// handed over in order, in bands; without a helper the work runs inline, in the same order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "helper_pool.h"

namespace sorndec {

class RowPipeline {
public:
    // `work(first, count)`: count rows from row `first` on; never called for the same
    // row twice, and always from one thread at a time.
    using Work = std::function<void(std::uint32_t first, unsigned count)>;

    // Without `threaded` (or when no helper can be had) the work runs inline, a band at a
    // time as rows come.
    RowPipeline(Work work, unsigned band, bool threaded);
    ~RowPipeline();  // stops the helper after the rows in hand
    RowPipeline(const RowPipeline&) = delete;
    RowPipeline& operator=(const RowPipeline&) = delete;

    // Rows [0, rows) are decoded and will not change again.
    void publish(std::uint32_t rows);
    // Every row is published: returns once the work on all of them is done.
    void finish();

private:
    void run();
    // The next stretch of [done, ready) to work on: whole bands, or the rest when closing.
    bool take(std::uint32_t done, std::uint32_t& count) const;
    void run_inline();
    void wake();

    Work work_;
    unsigned band_;
    // Written by the decoding thread; the helper reads them without a lock.
    std::atomic<std::uint32_t> ready_{0};
    std::atomic<bool> closing_{false};
    std::atomic<bool> stopping_{false};
    // Rows done; the helper's count while it runs, the caller's once it has left.
    std::atomic<std::uint32_t> done_{0};
    bool threaded_ = false;
    // The helper sleeps here whenever it has caught up: the decoder wakes it only once a
    // stretch of rows waits, which takes the decoder far longer than a wake-up.
    bool parked_ = false;  // under park_mutex_
    std::mutex park_mutex_;
    std::condition_variable park_;
    HelperTask worker_;
};

}  // namespace sorndec
