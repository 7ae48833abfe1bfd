// Paces the abort callback: every phase reports its work here in units of about one pixel
// of decoding, and the callback (with the host's poll point before it) runs after each
// kUnitsPerCheck of them: well under 2 ms of work. Counting work rather than time keeps the
// calls the same from run to run.
#pragma once

#include <cstddef>

#include <windows.h>

namespace sorndec {

class AbortWatch {
public:
    using Callback = WORD (*)();
    using Poll = void (*)();

    // 16 K pixels take well under a millisecond in every phase (the benchmarks measure the gaps).
    static constexpr std::size_t kUnitsPerCheck = 16 * 1024;
    // Decoding a pixel takes a few nanoseconds, a fraction of what later phases spend on one:
    // counted whole, decoded rows would ask the caller several times as often as needed.
    static constexpr std::size_t kDecodedPixelsPerUnit = 4;

    AbortWatch(Callback callback, Poll poll) : callback_(callback), poll_(poll) {}

    // Reports `units` of work done (about one per pixel touched); true once the decode must stop.
    bool work(std::size_t units) {
        if (stopped_) return true;
        if (callback_ == nullptr && poll_ == nullptr) return false;
        // Whole steps are taken off (not the rest dropped), so the calls depend only on the
        // total of the work, however it is reported.
        pending_ += units;
        while (pending_ >= kUnitsPerCheck) {
            pending_ -= kUnitsPerCheck;
            if (ask()) return true;
        }
        return false;
    }

    // Asks at once (at the start of each phase).
    bool check() {
        pending_ = 0;
        return ask();
    }

    bool stopped() const { return stopped_; }
    std::size_t calls() const { return calls_; }

private:
    bool ask();

    Callback callback_;
    Poll poll_;
    std::size_t pending_ = 0;
    std::size_t calls_ = 0;
    bool stopped_ = false;
};

}  // namespace sorndec
