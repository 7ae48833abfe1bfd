#include "nearest_color.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace sorndec {

NearestColor::NearestColor(const Palette& palette) {
    for (unsigned i = 0; i < palette.count; ++i) {
        const Rgb c = palette.colors[i];
        by_green_.push_back({c.r, c.g, c.b, static_cast<BYTE>(i)});
    }
    std::stable_sort(by_green_.begin(), by_green_.end(), [](const Entry& a, const Entry& b) { return a.g < b.g; });
    std::size_t next = 0;
    for (int g = 0; g < 256; ++g) {
        while (next < by_green_.size() && by_green_[next].g < g) ++next;
        first_at_green_[static_cast<std::size_t>(g)] = static_cast<std::uint16_t>(next);
    }
}

BYTE NearestColor::find(int r, int g, int b) const {
    if (by_green_.empty()) return 0;
    int best = std::numeric_limits<int>::max();
    BYTE best_index = 0;
    const auto consider = [&](const Entry& e) {
        const int dr = e.r - r;
        const int dg = e.g - g;
        const int db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < best_index)) {
            best = d;
            best_index = e.index;
        }
    };
    const auto start = static_cast<std::ptrdiff_t>(first_at_green_[static_cast<std::size_t>(std::clamp(g, 0, 255))]);
    const auto n = static_cast<std::ptrdiff_t>(by_green_.size());
    std::ptrdiff_t up = start;
    std::ptrdiff_t down = start - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            const int dg = by_green_[static_cast<std::size_t>(up)].g - g;
            if (dg * dg > best) {
                up = n;
            } else {
                consider(by_green_[static_cast<std::size_t>(up++)]);
            }
        }
        if (down >= 0) {
            const int dg = g - by_green_[static_cast<std::size_t>(down)].g;
            if (dg * dg > best) {
                down = -1;
            } else {
                consider(by_green_[static_cast<std::size_t>(down--)]);
            }
        }
    }
    return best_index;
}

InverseMap::InverseMap(const Palette& palette) : nearest_(palette), table_(std::size_t{1} << 18, kUnfilled) {
    assert(palette.count <= kUnfilled);
}

}  // namespace sorndec
