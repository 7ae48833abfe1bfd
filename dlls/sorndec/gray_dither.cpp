#include "gray_dither.h"

#include <algorithm>

namespace sorndec {

GrayDither::GrayDither(std::size_t width) : width_(width), this_row_(width + 2, 0), next_row_(width + 2, 0) {}

void GrayDither::map_row(BYTE* row) {
    std::swap(this_row_, next_row_);
    std::fill(next_row_.begin(), next_row_.end(), 0);
    const int* owed = this_row_.data() + 1;
    int* below = next_row_.data() + 1;
    int carry = 0;
    for (std::size_t x = 0; x < width_; ++x) {
        int v = row[x] + ((owed[x] + carry + 8) >> 4);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        // Nearest of 0, 17, 34, ... 255.
        const int k = (v + 8) / 17;
        row[x] = static_cast<BYTE>(k);
        const int e = v - 17 * k;
        carry = 7 * e;
        below[x - 1] += 3 * e;
        below[x] += 5 * e;
        below[x + 1] += e;
    }
}

}  // namespace sorndec
