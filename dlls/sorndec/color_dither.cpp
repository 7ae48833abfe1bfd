/*
 * Maps RGB rows to palette indices, with or without error diffusion. map_rows takes one of three
 * paths: a plain lookup per pixel, the AVX2 band sweep when the map offers cell entries, or
 * diffuse_row one row at a time. Both diffusing paths work on owed_, the error that rows already
 * done leave for the next, so rows must come in order from the top, across calls too.
 */
#include "color_dither.h"

#include <algorithm>

#include "color_dither_avx2.h"

namespace sorndec {
namespace {

inline int clamp_level(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The sweeps run up to 31 cells past a row's end and rewrite up to 30 before its start.
constexpr std::size_t kLeftCells = 32;
constexpr std::size_t kRightCells = 48;

}  // namespace

ColorDither::ColorDither(std::size_t width, const Palette& palette, const InverseMap& map, Diffusion diffusion)
    : width_(width), diffusion_(diffusion), map_(map), cells_(3 * (kLeftCells + width + kRightCells), 0) {
    for (unsigned i = 0; i < palette.count; ++i) {
        levels_.push_back(palette.colors[i].r);
        levels_.push_back(palette.colors[i].g);
        levels_.push_back(palette.colors[i].b);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        // Cell x + 1 belongs to pixel x. These pointers lead into cells_, so it must not be
        // resized afterwards.
        owed_[k] = cells_.data() + k * (kLeftCells + width + kRightCells) + kLeftCells;
        below_[k].assign(width + 2, 0);
    }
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
    if (const std::uint32_t* entries = map_.cell_entries(); entries != nullptr) {
        for (unsigned done = 0; done < count; done += kBand) {
            sweep_color_band_avx2(rgb + done, indices + done, std::min(kBand, count - done),
                                  static_cast<std::ptrdiff_t>(width_), owed_.data(), entries);
        }
        return;
    }
    for (unsigned j = 0; j < count; ++j) diffuse_row(rgb[j], indices[j]);
}

// The error goes 7/16 ahead, 3/16 behind below, 5/16 below and 1/16 ahead below; the below
// shares are summed in registers so that each cell is written once.
void ColorDither::diffuse_row(const BYTE* rgb, BYTE* indices) {
    const int* levels = levels_.data();
    int ahead[3] = {0, 0, 0};
    int behind_below[3] = {0, 0, 0};
    int below_so_far[3] = {0, 0, 0};
    for (std::size_t x = 0; x < width_; ++x) {
        const BYTE* p = rgb + 3 * x;
        int v[3];
        // Errors are held in sixteenths, and the 8 rounds them: e = 10 leaves ahead = 70, and (70
        // + 8) >> 4 adds 4 to the next pixel.
        for (std::size_t k = 0; k < 3; ++k) v[k] = clamp_level(p[k] + ((ahead[k] + owed_[k][x + 1] + 8) >> 4));
        const BYTE index = map_.lookup(static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]),
                                       static_cast<unsigned>(v[2]));
        indices[x] = index;
        for (std::size_t k = 0; k < 3; ++k) {
            // Measured from the clamped value, so e stays within 255 either way and a cell's sum
            // within 9 * 255 = 2295, which fits 16 bits.
            const int e = v[k] - levels[3 * index + k];
            below_[k][x] = static_cast<std::int16_t>(behind_below[k] + 3 * e);  // the cell of pixel x - 1
            behind_below[k] = below_so_far[k] + 5 * e;
            below_so_far[k] = e;
            ahead[k] = 7 * e;
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        below_[k][width_] = static_cast<std::int16_t>(behind_below[k]);  // the last pixel's own cell
        // Cell 0 holds the share that fell off the left edge and is not carried over.
        std::copy(below_[k].begin() + 1, below_[k].begin() + static_cast<std::ptrdiff_t>(width_) + 1, owed_[k] + 1);
    }
}

// The first pixel takes the high nibble: indices 1, 2, 3 become 0x12, 0x30. Indices must be below
// 16, as nothing is masked; `out` needs (width + 1) / 2 bytes.
void pack_nibbles(const BYTE* indices, std::size_t width, BYTE* out) {
    std::size_t x = 0;
    for (; x + 1 < width; x += 2) *out++ = static_cast<BYTE>(indices[x] << 4 | indices[x + 1]);
    if (x < width) *out = static_cast<BYTE>(indices[x] << 4);
}

}  // namespace sorndec
