#include "row_pipeline.h"

#include <algorithm>
#include <chrono>

#include "spin_wait.h"

namespace sorndec {
namespace {

// How long the worker spins for new rows before it parks: longer than the decoder takes
// for a batch of rows, far shorter than anything a user could notice.
constexpr auto kSpinLimit = std::chrono::microseconds(300);

}  // namespace

RowPipeline::RowPipeline(Work work, unsigned band, bool threaded)
    : work_(std::move(work)), band_(band), worker_([this] { run(); }) {
    threaded_ = threaded && worker_.open(1);
}

RowPipeline::~RowPipeline() {
    if (!threaded_) return;
    stopping_.store(true);
    wake_if_parked();
    worker_.close();
}

bool RowPipeline::take(std::uint32_t done, std::uint32_t& count) const {
    // Closing is read first: once it is seen, the rows read after it are all there will be.
    const bool closing = closing_.load(std::memory_order_acquire);
    const std::uint32_t waiting = ready_.load(std::memory_order_acquire) - done;
    // A few bands at a time, so that a stop is seen soon.
    const std::uint32_t whole_bands = waiting / band_ * band_;
    count = std::min(closing ? waiting : whole_bands, 4 * band_);
    return count > 0;
}

bool RowPipeline::has_work(std::uint32_t done) const {
    std::uint32_t count = 0;
    return take(done, count) || closing_.load() || stopping_.load();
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
        if (spin_until([&] { return has_work(done); }, kSpinLimit)) continue;
        // Parked is set before the last look, and the publisher sets its rows before it
        // looks at parked: one of the two always sees the other.
        std::unique_lock lock(park_mutex_);
        parked_.store(true);
        park_.wait(lock, [&] { return has_work(done); });
        parked_.store(false);
    }
}

void RowPipeline::wake_if_parked() {
    if (!parked_.load()) return;
    { std::lock_guard lock(park_mutex_); }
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
    if (threaded_) {
        wake_if_parked();
    } else {
        run_inline();
    }
}

void RowPipeline::finish() {
    // The rows short of a whole band are due now too.
    closing_.store(true);
    if (threaded_) {
        wake_if_parked();
        worker_.close();
        threaded_ = false;
    }
    // Whatever the helper left (all of it, if it never got going) is done here.
    run_inline();
}

}  // namespace sorndec
