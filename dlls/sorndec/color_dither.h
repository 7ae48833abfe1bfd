// Maps rows of RGB pixels to palette indices, with Floyd-Steinberg error diffusion or to
// the nearest entry alone. Diffusion runs left to right; with AVX2, 16 rows side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "nearest_color.h"
#include "palette.h"

namespace sorndec {

enum class Diffusion { None, FloydSteinberg };

class ColorDither {
public:
    // Rows that one sweep diffuses side by side.
    static constexpr unsigned kBand = 16;

    // `map` must hold the palette's colours and outlive the dither; it may be shared.
    ColorDither(std::size_t width, const Palette& palette, const InverseMap& map, Diffusion diffusion);

    // Rows must come top to bottom: each carries its error into the next. Any count.
    void map_rows(const BYTE* const* rgb, BYTE* const* indices, unsigned count);

private:
    void diffuse_row(const BYTE* rgb, BYTE* indices);

    std::size_t width_;
    Diffusion diffusion_;
    std::vector<int> levels_;  // r, g, b of each entry
    const InverseMap& map_;
    // Per channel, what the last row mapped owes the next: owed_[k][x + 1] for pixel x, in
    // sixteenths, with cells to spare on both sides for the sweeps.
    std::vector<std::int16_t> cells_;
    std::array<std::int16_t*, 3> owed_{};
    std::array<std::vector<std::int16_t>, 3> below_;  // one row's cells for the row after it
};

// Packs 8-bit indices (all below 16) into 4-bit pairs, high nibble first.
void pack_nibbles(const BYTE* indices, std::size_t width, BYTE* out);

}  // namespace sorndec
