// Waiting on another core that is in the middle of its work: a spin costs that core's
// neighbour a few microseconds, a sleep costs a wake-up through the system, which on a
// busy host can take milliseconds.
#pragma once

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sorndec {

// The longest any thread of the decoder spins before it sleeps: a few wake-ups' worth, so
// that a wait that turns out long costs the machine next to nothing.
constexpr std::chrono::microseconds kSpinLimit{50};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until `done()` or kSpinLimit has passed; returns whether `done()` came true.
template <class Done>
bool spin_briefly(Done&& done) {
    const auto give_up = std::chrono::steady_clock::now() + kSpinLimit;
    do {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            cpu_relax();
        }
    } while (std::chrono::steady_clock::now() < give_up);
    return done();
}

}  // namespace sorndec
