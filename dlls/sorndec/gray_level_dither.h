// Maps rows of gray levels to the indices of a palette of grays in ascending order, with
// Floyd-Steinberg error diffusion or to the nearest gray.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "color_dither.h"
#include "palette.h"

namespace sorndec {

class GrayLevelDither {
public:
    GrayLevelDither(std::size_t width, const Palette& grays, Diffusion diffusion);

    // Rows must come top to bottom: each carries its error into the next.
    void map_rows(const BYTE* const* levels, BYTE* const* indices, unsigned count);

private:
    std::size_t width_;
    Diffusion diffusion_;
    std::array<BYTE, 256> nearest_{};  // palette index of the gray nearest to each level
    std::array<int, 256> gray_{};      // level of each palette index
    // What the row above owes each pixel of the next, in sixteenths, with a margin cell at
    // each end.
    std::vector<int> owed_;
    std::vector<int> next_;
};

}  // namespace sorndec
