#include "color_dither.h"

#include <algorithm>

namespace sorndec {
namespace {

inline int clamp_level(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

ColorDither::ColorDither(std::size_t width, const Palette& palette, Diffusion diffusion)
    : width_(width),
      diffusion_(diffusion),
      map_(palette),
      this_row_((width + 2) * 3, 0),
      next_row_((width + 2) * 3, 0) {
    for (unsigned i = 0; i < palette.count; ++i) {
        levels_.push_back(palette.colors[i].r);
        levels_.push_back(palette.colors[i].g);
        levels_.push_back(palette.colors[i].b);
    }
}

void ColorDither::map_row(const BYTE* rgb, BYTE* indices) {
    if (diffusion_ == Diffusion::FloydSteinberg) {
        diffuse_row(rgb, indices);
        return;
    }
    for (std::size_t x = 0; x < width_; ++x) indices[x] = map_.lookup(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
}

void ColorDither::diffuse_row(const BYTE* rgb, BYTE* indices) {
    std::swap(this_row_, next_row_);
    std::fill(next_row_.begin(), next_row_.end(), 0);
    // Pixel x lives at offset 3 * (x + 1): the margins take the error pushed past the ends.
    int* owed = this_row_.data() + 3;
    int* below = next_row_.data() + 3;
    const int* levels = levels_.data();
    const auto n = static_cast<std::ptrdiff_t>(width_);
    const std::ptrdiff_t step = leftwards_ ? -1 : 1;
    std::ptrdiff_t x = leftwards_ ? n - 1 : 0;
    int carry_r = 0;
    int carry_g = 0;
    int carry_b = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i, x += step) {
        const BYTE* p = rgb + 3 * x;
        int* o = owed + 3 * x;
        const int r = clamp_level(p[0] + ((o[0] + carry_r + 8) >> 4));
        const int g = clamp_level(p[1] + ((o[1] + carry_g + 8) >> 4));
        const int b = clamp_level(p[2] + ((o[2] + carry_b + 8) >> 4));
        const BYTE k = map_.lookup(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b));
        indices[x] = k;
        const int er = r - levels[3 * k];
        const int eg = g - levels[3 * k + 1];
        const int eb = b - levels[3 * k + 2];
        // 7/16 ahead, 3/16 behind below, 5/16 below, 1/16 ahead below.
        carry_r = 7 * er;
        carry_g = 7 * eg;
        carry_b = 7 * eb;
        int* behind = below + 3 * (x - step);
        int* under = below + 3 * x;
        int* ahead = below + 3 * (x + step);
        behind[0] += 3 * er;
        behind[1] += 3 * eg;
        behind[2] += 3 * eb;
        under[0] += 5 * er;
        under[1] += 5 * eg;
        under[2] += 5 * eb;
        ahead[0] += er;
        ahead[1] += eg;
        ahead[2] += eb;
    }
    leftwards_ = !leftwards_;
}

void pack_nibbles(const BYTE* indices, std::size_t width, BYTE* out) {
    std::size_t x = 0;
    for (; x + 1 < width; x += 2) *out++ = static_cast<BYTE>(indices[x] << 4 | indices[x + 1]);
    if (x < width) *out = static_cast<BYTE>(indices[x] << 4);
}

}  // namespace sorndec
