// Colour dithering with AVX2, for machines that have it (vector_units() says so): the same
// pictures as the scalar code, bit for bit, several times as fast.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "palette.h"

namespace sorndec {

// Fills entries[InverseMap::cell_key(r, g, b)] for the cells of the 5-6-5 grid: the entry
// of the palette nearest to the cell's centre (as InverseMap::lookup finds it) in one
// word, r | g << 8 | b << 16 | index << 24. A box of 32 levels a side at a time.
class CellFillerAvx2 {
public:
    explicit CellFillerAvx2(const Palette& palette);
    // The cells of box (r >> 5) << 6 | (g >> 5) << 3 | (b >> 5); returns how many entries it
    // weighed for them, a measure of the work.
    unsigned fill_box(int box, std::uint32_t* entries) const;

private:
    // The palette by channel, padded to whole registers, and each entry's word.
    alignas(32) int channels_[3][256 + 8] = {};
    std::uint32_t packed_[256] = {};
    unsigned count_;
};

// Floyd-Steinberg diffusion over `count` (1-16) rows of `width` RGB pixels in one sweep,
// row j on pixel s - 2j at step s, into one index a pixel. owed[k] (k: red, green, blue)
// holds what the row above owes the first row (cell x + 1 for pixel x, in sixteenths), and
// gets what the last row owes the row after; each has 32 cells to spare before cell 0 and
// 48 after cell width + 1.
void sweep_color_band_avx2(const BYTE* const* rgb, BYTE* const* indices, unsigned count, std::ptrdiff_t width,
                           std::int16_t* const* owed, const std::uint32_t* entries);

}  // namespace sorndec
