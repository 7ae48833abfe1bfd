// Hands decoded rows to a second thread as they arrive, so that work on finished rows
// (dithering) runs while the decoder produces the next ones. Rows are handed over in
// order, in bands; without a thread the work runs inline, in the same order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace sorndec {

class RowPipeline {
public:
    // `work(first, count)`: count rows from row `first` on; never called for the same
    // row twice, and always from one thread at a time.
    using Work = std::function<void(std::uint32_t first, unsigned count)>;

    // Without `threaded` (or when no thread can be started) the work runs inline.
    RowPipeline(Work work, unsigned band, std::uint32_t total_rows, bool threaded);
    ~RowPipeline();  // stops the worker where it is and waits for it
    RowPipeline(const RowPipeline&) = delete;
    RowPipeline& operator=(const RowPipeline&) = delete;

    // Rows [0, rows) are decoded and will not change again.
    void publish(std::uint32_t rows);
    // Every row is published: returns once the work on all of them is done.
    void finish();

private:
    void run();
    // Runs bands (or the rest, when closing) of [done_, ready_) outside the lock.
    bool take(std::uint32_t& first, unsigned& count);
    bool worth_waking() const;

    // Each wake-up costs the decoding thread a system call and the worker a trip through the
    // scheduler: the worker, once caught up, sleeps until this many bands wait for it (a
    // few more wake-ups near the end keep the rows left over when decoding ends few).
    static constexpr unsigned kWakeBands = 8;

    Work work_;
    unsigned band_;
    std::uint32_t wake_rows_;
    std::uint32_t total_rows_;
    bool waiting_ = false;  // the worker sleeps in changed_
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint32_t ready_ = 0;
    std::uint32_t done_ = 0;
    bool closing_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace sorndec
