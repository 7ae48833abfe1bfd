#include "color_dither.h"

#include <algorithm>

namespace sorndec {
namespace {

inline int clamp_level(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// One row's progress: its pixels and indices, what the row above owes it (cell x + 1 of
// pixel x, 3 channels) and the cells it fills for the row below, one pixel behind.
struct Row {
    const BYTE* __restrict rgb;
    BYTE* __restrict indices;
    const std::int16_t* __restrict owed;
    std::int16_t* __restrict below;
    int ahead[3] = {0, 0, 0};  // 7/16 of the last error
    int behind_below[3] = {0, 0, 0};
    int below_so_far[3] = {0, 0, 0};
};

// The error goes 7/16 ahead, 3/16 behind below, 5/16 below and 1/16 ahead below; the below
// shares are summed in registers so that each cell is written once.
[[gnu::always_inline]] inline void step(const InverseMap& map, const int* levels, Row& r, std::ptrdiff_t x) {
    const BYTE* p = r.rgb + 3 * x;
    const std::int16_t* owed = r.owed + 3 * (x + 1);
    const int v0 = clamp_level(p[0] + ((r.ahead[0] + owed[0] + 8) >> 4));
    const int v1 = clamp_level(p[1] + ((r.ahead[1] + owed[1] + 8) >> 4));
    const int v2 = clamp_level(p[2] + ((r.ahead[2] + owed[2] + 8) >> 4));
    const BYTE index = map.lookup(static_cast<unsigned>(v0), static_cast<unsigned>(v1), static_cast<unsigned>(v2));
    r.indices[x] = index;
    const int e[3] = {v0 - levels[3 * index], v1 - levels[3 * index + 1], v2 - levels[3 * index + 2]};
    std::int16_t* cell = r.below + 3 * x;  // the cell of pixel x - 1
    for (int k = 0; k < 3; ++k) {
        cell[k] = static_cast<std::int16_t>(r.behind_below[k] + 3 * e[k]);
        r.behind_below[k] = r.below_so_far[k] + 5 * e[k];
        r.below_so_far[k] = e[k];
        r.ahead[k] = 7 * e[k];
    }
}

inline void finish(Row& r, std::size_t width) {
    for (int k = 0; k < 3; ++k) {
        r.below[3 * width + k] = static_cast<std::int16_t>(r.behind_below[k]);  // the last pixel's cell
        r.below[3 * width + 3 + k] = 0;
    }
}

}  // namespace

ColorDither::ColorDither(std::size_t width, const Palette& palette, const InverseMap& map, Diffusion diffusion)
    : width_(width), diffusion_(diffusion), map_(map) {
    for (unsigned i = 0; i < palette.count; ++i) {
        levels_.push_back(palette.colors[i].r);
        levels_.push_back(palette.colors[i].g);
        levels_.push_back(palette.colors[i].b);
    }
    for (auto& e : errors_) e.assign((width + 2) * 3, 0);
}

void ColorDither::map_rows(const BYTE* const* rgb, BYTE* const* indices, unsigned count) {
    if (diffusion_ == Diffusion::None) {
        for (unsigned j = 0; j < count; ++j) {
            for (std::size_t x = 0; x < width_; ++x) {
                indices[j][x] = map_.lookup(rgb[j][3 * x], rgb[j][3 * x + 1], rgb[j][3 * x + 2]);
            }
        }
        return;
    }
    for (unsigned done = 0; done < count; done += kSweepRows) {
        diffuse_band(rgb + done, indices + done, std::min(kSweepRows, count - done));
    }
}

void ColorDither::diffuse_band(const BYTE* const* rgb, BYTE* const* indices, unsigned count) {
    const int* levels = levels_.data();
    const auto width = static_cast<std::ptrdiff_t>(width_);
    if (count < kSweepRows || width < 8) {
        for (unsigned j = 0; j < count; ++j) {
            Row r{rgb[j], indices[j], errors_[0].data(), errors_[1].data()};
            for (std::ptrdiff_t x = 0; x < width; ++x) step(map_, levels, r, x);
            finish(r, width_);
            std::swap(errors_[0], errors_[1]);
        }
        return;
    }
    Row r0{rgb[0], indices[0], errors_[0].data(), errors_[1].data()};
    Row r1{rgb[1], indices[1], errors_[1].data(), errors_[2].data()};
    Row r2{rgb[2], indices[2], errors_[2].data(), errors_[3].data()};
    Row r3{rgb[3], indices[3], errors_[3].data(), errors_[4].data()};
    const InverseMap& map = map_;
    sweep_band(
        width, [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(map, levels, r0, x); }, [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(map, levels, r1, x); },
        [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(map, levels, r2, x); }, [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(map, levels, r3, x); });
    finish(r0, width_);
    finish(r1, width_);
    finish(r2, width_);
    finish(r3, width_);
    std::swap(errors_[0], errors_[4]);
}

void pack_nibbles(const BYTE* indices, std::size_t width, BYTE* out) {
    std::size_t x = 0;
    for (; x + 1 < width; x += 2) *out++ = static_cast<BYTE>(indices[x] << 4 | indices[x + 1]);
    if (x < width) *out = static_cast<BYTE>(indices[x] << 4);
}

}  // namespace sorndec
