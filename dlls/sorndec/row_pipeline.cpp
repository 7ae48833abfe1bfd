#include "row_pipeline.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sorndec {
namespace {

// How long the worker spins for new rows before it parks: longer than the decoder takes
// for a batch of rows, far shorter than anything a user could notice.
constexpr auto kSpinLimit = std::chrono::microseconds(300);

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

}  // namespace

RowPipeline::RowPipeline(Work work, unsigned band, bool threaded) : work_(std::move(work)), band_(band) {
    if (!threaded) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: publish() and finish() do the work themselves.
    }
}

RowPipeline::~RowPipeline() {
    if (!worker_.joinable()) return;
    stopping_.store(true);
    wake_if_parked();
    worker_.join();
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
    std::uint32_t done = 0;
    for (;;) {
        if (stopping_.load(std::memory_order_acquire)) return;
        const bool closing = closing_.load(std::memory_order_acquire);
        std::uint32_t count = 0;
        if (take(done, count)) {
            work_(done, count);
            done += count;
            continue;
        }
        if (closing) return;  // seen before take() looked: nothing is left
        const auto give_up = std::chrono::steady_clock::now() + kSpinLimit;
        bool arrived = false;
        while (!arrived && std::chrono::steady_clock::now() < give_up) {
            for (int i = 0; i < 64 && !(arrived = has_work(done)); ++i) cpu_relax();
        }
        if (arrived) continue;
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
    std::uint32_t count = 0;
    while (take(done_, count)) {
        work_(done_, count);
        done_ += count;
    }
}

void RowPipeline::publish(std::uint32_t rows) {
    ready_.store(rows);
    if (worker_.joinable()) {
        wake_if_parked();
    } else {
        run_inline();
    }
}

void RowPipeline::finish() {
    // The rows short of a whole band are due now too.
    closing_.store(true);
    if (!worker_.joinable()) {
        run_inline();
        return;
    }
    wake_if_parked();
    worker_.join();
}

}  // namespace sorndec
