// Maps rows of RGB pixels to palette indices, with Floyd-Steinberg error diffusion or to
// the nearest entry alone. Diffusion runs left to right, four rows side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "band_sweep.h"
#include "nearest_color.h"
#include "palette.h"

namespace sorndec {

enum class Diffusion { None, FloydSteinberg };

class ColorDither {
public:
    // `map` must hold the palette's colours and outlive the dither; it may be shared.
    ColorDither(std::size_t width, const Palette& palette, const InverseMap& map, Diffusion diffusion);

    // Rows must come top to bottom: each carries its error into the next.
    void map_rows(const BYTE* const* rgb, BYTE* const* indices, unsigned count);

private:
    void diffuse_band(const BYTE* const* rgb, BYTE* const* indices, unsigned count);

    std::size_t width_;
    Diffusion diffusion_;
    std::vector<int> levels_;  // r, g, b of each entry
    const InverseMap& map_;
    // errors_[j]: what the row above owes row j of a band, in sixteenths, 3 cells a pixel
    // and a margin pixel at each end; errors_[count] passes on to the next band.
    std::array<std::vector<std::int16_t>, kSweepRows + 1> errors_;
};

// Packs 8-bit indices (all below 16) into 4-bit pairs, high nibble first.
void pack_nibbles(const BYTE* indices, std::size_t width, BYTE* out);

}  // namespace sorndec
