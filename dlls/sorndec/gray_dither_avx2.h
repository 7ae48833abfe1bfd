// Gray dithering with AVX2, for machines that have it (vector_units() says so): the same
// pictures as the other paths, bit for bit, twice the rows a sweep.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

namespace sorndec {

constexpr unsigned kWideBandRows = 32;

// Floyd-Steinberg diffusion to the ramp of 16 grays over `count` (1-32) rows of `width`
// gray levels, in place, row j on pixel s - 2j at step s. `owed` holds what the row above
// owes the first row (cell x + 1 for pixel x, in sixteenths), and gets what the last row
// owes the row after; it has 64 cells to spare before cell 0 and 80 after cell width + 1.
void sweep_gray_band_avx2(BYTE* const* rows, unsigned count, std::int16_t* owed, std::ptrdiff_t width);

}  // namespace sorndec
