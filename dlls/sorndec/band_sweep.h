// Error diffusion along four rows at once: row j works on pixel x - 2j while row 0 works on
// x. By then the row above has written every error cell that row j reads, so the result is
// that of row-by-row diffusion, while the four rows' dependency chains overlap in the CPU.
#pragma once

#include <cstddef>

namespace sorndec {

constexpr unsigned kSweepRows = 4;

// step0..step3(x) diffuse pixel x of rows 0..3. Needs width >= 8.
template <class Step0, class Step1, class Step2, class Step3>
[[gnu::always_inline]] inline void sweep_band(std::ptrdiff_t width, Step0&& step0, Step1&& step1, Step2&& step2, Step3&& step3) {
    for (std::ptrdiff_t s = 0; s < 6; ++s) {
        step0(s);
        if (s >= 2) step1(s - 2);
        if (s >= 4) step2(s - 4);
    }
    for (std::ptrdiff_t s = 6; s < width; ++s) {
        step0(s);
        step1(s - 2);
        step2(s - 4);
        step3(s - 6);
    }
    for (std::ptrdiff_t s = width; s < width + 6; ++s) {
        if (s - 2 < width) step1(s - 2);
        if (s - 4 < width) step2(s - 4);
        step3(s - 6);
    }
}

}  // namespace sorndec
