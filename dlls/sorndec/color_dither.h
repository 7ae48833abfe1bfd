// Maps rows of RGB pixels to palette indices, with Floyd-Steinberg error diffusion in
// alternating directions (serpentine), or to the nearest entry alone.
#pragma once

#include <cstddef>
#include <vector>

#include "nearest_color.h"
#include "palette.h"

namespace sorndec {

enum class Diffusion { None, FloydSteinberg };

class ColorDither {
public:
    ColorDither(std::size_t width, const Palette& palette, Diffusion diffusion);

    // Rows must come top to bottom: each carries its error into the next.
    void map_row(const BYTE* rgb, BYTE* indices);

private:
    void diffuse_row(const BYTE* rgb, BYTE* indices);

    std::size_t width_;
    Diffusion diffusion_;
    std::vector<int> levels_;  // r, g, b of each entry
    InverseMap map_;
    // Error still owed to each pixel of this row and the next, in sixteenths, 3 a pixel,
    // with one pixel of margin on each side.
    std::vector<int> this_row_;
    std::vector<int> next_row_;
    bool leftwards_ = false;
};

// Packs 8-bit indices (all below 16) into 4-bit pairs, high nibble first.
void pack_nibbles(const BYTE* indices, std::size_t width, BYTE* out);

}  // namespace sorndec
