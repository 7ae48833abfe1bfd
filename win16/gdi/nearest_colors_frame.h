// The frame of the vector searches for the nearest colours, the same on the SSSE3 and AVX2
// paths: for one red and green at a time, the 32 blues at once. The red and green part of
// the distance is one number for each colour, the blue part comes from a table. It is
// always inlined into the path's own kernel, so it is compiled for that kernel's target
// alone; what searches the 32 blues is the path's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/pixel_kernels.h"

namespace win16::gdi {

// NearestBlues(red_green, blue, count, out): red_green[i] is colour i's red and green
// distance and blue[32 * i + b] its blue one for blue b; writes the 32 nearest indexes. A
// colour replaces the best so far only when strictly nearer, so the first of equals stays,
// as in the scalar search.
template <auto NearestBlues>
[[gnu::always_inline]] inline void search_nearest_colors(const Rgb* colors, int count, std::uint8_t* out) {
    std::vector<std::int32_t> blue(static_cast<std::size_t>(count) * 32);
    for (int i = 0; i < count; ++i) {
        for (int b = 0; b < 32; ++b) {
            const int db = expand5(static_cast<unsigned>(b)) - colors[i].b;
            blue[static_cast<std::size_t>(i) * 32 + static_cast<std::size_t>(b)] = db * db;
        }
    }
    std::vector<std::int32_t> red_green(static_cast<std::size_t>(count));
    for (unsigned rg = 0; rg < 1024; ++rg) {
        const int r = expand5(rg >> 5);
        const int g = expand5(rg & 31);
        for (int i = 0; i < count; ++i) {
            const int dr = r - colors[i].r;
            const int dg = g - colors[i].g;
            red_green[static_cast<std::size_t>(i)] = dr * dr + dg * dg;
        }
        NearestBlues(red_green.data(), blue.data(), count, out + rg * 32);
    }
}

}  // namespace win16::gdi
