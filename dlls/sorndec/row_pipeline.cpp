#include "row_pipeline.h"

#include <algorithm>

namespace sorndec {
namespace {

// Bands waiting before the helper is woken, and the most it takes at once (so that a stop
// is seen soon): one wake-up through the system for every few bands.
constexpr unsigned kWakeBands = 4;

}  // namespace

RowPipeline::RowPipeline(Work work, unsigned band, bool threaded)
    : work_(std::move(work)), band_(band), worker_([this] { run(); }) {
    threaded_ = threaded && worker_.open(1);
}

RowPipeline::~RowPipeline() {
    if (!threaded_) return;
    stopping_.store(true);
    wake();
    worker_.close();
}

bool RowPipeline::take(std::uint32_t done, std::uint32_t& count) const {
    // Closing is read first: once it is seen, the rows read after it are all there will be.
    const bool closing = closing_.load(std::memory_order_acquire);
    const std::uint32_t waiting = ready_.load(std::memory_order_acquire) - done;
    const std::uint32_t whole_bands = waiting / band_ * band_;
    count = std::min(closing ? waiting : whole_bands, kWakeBands * band_);
    return count > 0;
}

void RowPipeline::run() {
    std::uint32_t done = done_.load(std::memory_order_acquire);
    for (;;) {
        if (stopping_.load(std::memory_order_acquire)) return;
        const bool closing = closing_.load(std::memory_order_acquire);
        std::uint32_t count = 0;
        if (take(done, count)) {
            work_(done, count);
            done += count;
            done_.store(done, std::memory_order_release);
            continue;
        }
        if (closing) return;  // seen before take() looked: nothing is left
        // Caught up: sleep until the decoder has a stretch of rows, or is done.
        std::unique_lock lock(park_mutex_);
        parked_ = true;
        park_.wait(lock,
                   [&] { return ready_.load() - done >= kWakeBands * band_ || closing_.load() || stopping_.load(); });
        parked_ = false;
    }
}

void RowPipeline::wake() {
    {
        std::lock_guard lock(park_mutex_);
        if (!parked_) return;
    }
    park_.notify_one();
}

void RowPipeline::run_inline() {
    std::uint32_t done = done_.load(std::memory_order_acquire);
    std::uint32_t count = 0;
    while (take(done, count)) {
        work_(done, count);
        done += count;
    }
    done_.store(done, std::memory_order_release);
}

void RowPipeline::publish(std::uint32_t rows) {
    ready_.store(rows);
    if (!threaded_) {
        run_inline();
        return;
    }
    // Only once a stretch waits: a wake-up for every batch would cost about as much as
    // the work it hands over.
    if (rows - done_.load(std::memory_order_acquire) >= kWakeBands * band_) wake();
}

void RowPipeline::finish() {
    // The rows short of a whole band are due now too. The helper stops after the stretch in
    // hand: the rest is done here at once rather than after it wakes.
    closing_.store(true);
    if (!threaded_) {
        run_inline();
        return;
    }
    bool asleep = false;
    {
        std::lock_guard lock(park_mutex_);
        stopping_.store(true);
        asleep = parked_;
    }
    park_.notify_one();
    if (asleep) {
        // Asleep between stretches, it leaves as soon as it wakes without touching a row:
        // no need to wait for a wake-up that a busy machine may put off for milliseconds.
        run_inline();
        worker_.close();
    } else {
        worker_.close();
        run_inline();
    }
    threaded_ = false;
}

}  // namespace sorndec
