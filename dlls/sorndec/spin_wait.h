// Waiting on another core that is in the middle of its work: a spin costs that core's
// neighbour a few microseconds, a sleep costs a wake-up through the system, which on a
// busy host can take milliseconds.
#pragma once

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sorndec {

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until `done()` or `limit` has passed; returns whether `done()` came true.
template <class Done>
bool spin_until(Done&& done, std::chrono::microseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    do {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            cpu_relax();
        }
    } while (std::chrono::steady_clock::now() < give_up);
    return done();
}

}  // namespace sorndec
