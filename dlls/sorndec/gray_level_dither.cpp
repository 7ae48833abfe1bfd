/*
 * Looks each level up in a 256-entry table that the constructor fills once. With diffusion on, the
 * debt to the row below stays in the object between calls, so one object serves one picture.
 */
#include "gray_level_dither.h"

#include <algorithm>
#include <cstdlib>

namespace sorndec {

GrayLevelDither::GrayLevelDither(std::size_t width, const Palette& grays, Diffusion diffusion)
    : width_(width), diffusion_(diffusion), owed_(width + 2, 0), next_(width + 2, 0) {
    for (unsigned i = 0; i < grays.count; ++i) gray_[i] = grays.colors[i].r;
    unsigned k = 0;
    // `k` only moves forward, which needs ascending grays. With grays 0 and 100, level 50 is a tie
    // and stays at 0, while 51 moves on to 100.
    for (int level = 0; level < 256; ++level) {
        while (k + 1 < grays.count && std::abs(gray_[k + 1] - level) < std::abs(gray_[k] - level)) ++k;
        nearest_[static_cast<std::size_t>(level)] = static_cast<BYTE>(k);
    }
}

void GrayLevelDither::map_rows(const BYTE* const* levels, BYTE* const* indices, unsigned count) {
    for (unsigned j = 0; j < count; ++j) {
        const BYTE* in = levels[j];
        BYTE* out = indices[j];
        if (diffusion_ == Diffusion::None) {
            for (std::size_t x = 0; x < width_; ++x) out[x] = nearest_[in[x]];
            continue;
        }
        // 7/16 of the error ahead, 3/16 behind below, 5/16 below and 1/16 ahead below.
        std::fill(next_.begin(), next_.end(), 0);
        int ahead = 0;
        for (std::size_t x = 0; x < width_; ++x) {
            // Adding 8 before the shift rounds the sixteenths: a debt of 24 gives 32 >> 4 = 2.
            const int v = std::clamp(in[x] + ((ahead + owed_[x + 1] + 8) >> 4), 0, 255);
            const BYTE index = nearest_[static_cast<std::size_t>(v)];
            out[x] = index;
            const int e = v - gray_[index];
            ahead = 7 * e;
            next_[x] += 3 * e;
            next_[x + 1] += 5 * e;
            next_[x + 2] += e;
        }
        std::swap(owed_, next_);
    }
}

}  // namespace sorndec
