#include "row_pipeline.h"

#include <algorithm>
#include <system_error>

namespace sorndec {

RowPipeline::RowPipeline(Work work, unsigned band, std::uint32_t total_rows, bool threaded)
    : work_(std::move(work)), band_(band), wake_rows_(kWakeBands * band), total_rows_(total_rows) {
    if (!threaded) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: publish() and finish() do the work themselves.
    }
}

RowPipeline::~RowPipeline() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    worker_.join();
}

bool RowPipeline::take(std::uint32_t& first, unsigned& count) {
    const std::uint32_t waiting = ready_ - done_;
    const std::uint32_t whole_bands = waiting / band_ * band_;
    // A few bands at a time, so that a stop is seen soon.
    const std::uint32_t n = std::min(closing_ ? waiting : whole_bands, 4 * band_);
    if (n == 0) return false;
    first = done_;
    count = n;
    return true;
}

bool RowPipeline::worth_waking() const {
    // Near the end every batch counts: what is left when the decoder finishes is all that
    // the caller waits for.
    const std::uint32_t waiting = ready_ - done_;
    return waiting >= wake_rows_ || (waiting >= band_ && ready_ + wake_rows_ >= total_rows_);
}

void RowPipeline::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::uint32_t first = 0;
        unsigned count = 0;
        if (!take(first, count)) {
            // Caught up: sleep until a stretch worth a wake-up waits (see publish()).
            waiting_ = true;
            changed_.wait(lock, [&] { return stopping_ || closing_ || worth_waking(); });
            waiting_ = false;
            if (stopping_) return;
            if (!take(first, count)) {
                if (closing_) return;  // closing with nothing left
                continue;
            }
        }
        if (stopping_) return;
        lock.unlock();
        work_(first, count);
        lock.lock();
        done_ = first + count;
        changed_.notify_one();
    }
}

void RowPipeline::publish(std::uint32_t rows) {
    if (!worker_.joinable()) {
        ready_ = rows;
        std::uint32_t first = 0;
        unsigned count = 0;
        while (take(first, count)) {
            work_(first, count);
            done_ = first + count;
        }
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        ready_ = rows;
        wake = waiting_ && worth_waking();
    }
    if (wake) changed_.notify_one();
}

void RowPipeline::finish() {
    bool worker_busy = false;
    if (!worker_.joinable()) {
        closing_ = true;  // the rows short of a whole band are due now too
    } else {
        std::lock_guard lock(mutex_);
        // A sleeping worker with a few rows left is told to leave, and this thread does them
        // itself instead of waiting for the worker to wake up first (more would keep this
        // thread from the abort callback too long); otherwise the worker carries on.
        worker_busy = !waiting_ || ready_ - done_ > 4 * band_;
        closing_ = true;
        stopping_ = !worker_busy;
    }
    if (worker_.joinable()) changed_.notify_one();
    if (!worker_busy) {
        // The worker does no more rows, so done_ stays this thread's alone.
        std::uint32_t first = 0;
        unsigned count = 0;
        while (take(first, count)) {
            work_(first, count);
            done_ = first + count;
        }
    }
    if (worker_.joinable()) worker_.join();
}

}  // namespace sorndec
