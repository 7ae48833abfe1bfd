// Paces the abort callback: every phase reports its work here, and the callback (with the
// host's poll point before it) runs often enough that no stretch of work exceeds ~1 ms.
#pragma once

#include <chrono>
#include <cstddef>

#include <windows.h>

namespace sorndec {

class AbortWatch {
public:
    using Callback = WORD (*)();
    using Poll = void (*)();

    // About 64 K pixels of the slowest phase take well under a millisecond.
    static constexpr std::size_t kUnitsPerCheck = 64 * 1024;
    static constexpr std::chrono::microseconds kMaxGap{1000};

    AbortWatch(Callback callback, Poll poll) : callback_(callback), poll_(poll) {}

    // Reports `units` of work done (about one per pixel touched); true once the decode must stop.
    bool work(std::size_t units) {
        if (stopped_) return true;
        if (callback_ == nullptr && poll_ == nullptr) return false;
        pending_ += units;
        if (pending_ < kUnitsPerCheck && Clock::now() - last_check_ < kMaxGap) return false;
        return check();
    }

    // Asks at once (at the start of each phase).
    bool check();

    bool stopped() const { return stopped_; }
    std::size_t calls() const { return calls_; }

private:
    using Clock = std::chrono::steady_clock;

    Callback callback_;
    Poll poll_;
    std::size_t pending_ = 0;
    std::size_t calls_ = 0;
    Clock::time_point last_check_ = Clock::now();
    bool stopped_ = false;
};

}  // namespace sorndec
