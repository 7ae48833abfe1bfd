// The inner loops of DIB conversion and raster operations, one row at a time, in a scalar
// form (the reference) and in SSSE3 and AVX2 forms chosen at run time: the build targets
// baseline x86-64. Every form gives the same bytes as the scalar one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/driver.h"
#include "win16/display.h"

namespace win16::gdi {

// A ternary raster operation with a fixed pattern value, in the algebraic normal form that
// costs the same for all 256: result = (constant ^ (with_dest & d) ^ (with_source & s) ^
// (with_both & s & d)) & mask. Each word holds one 32-bit pixel, or four byte pixels, so a
// row is worked on as bytes whatever its format.
struct RopTerms {
    std::uint32_t constant = 0;
    std::uint32_t with_dest = 0;
    std::uint32_t with_source = 0;
    std::uint32_t with_both = 0;
    std::uint32_t mask = 0;
};
RopTerms rop_terms(std::uint8_t rop3, std::uint32_t pattern, PixelFormat format);

// Lookup tables the kernels may read a few bytes past: byte tables are read four bytes at a
// time at any index.
constexpr std::size_t kTableSlack = 4;
// 5 bits each of red, green and blue, red highest.
constexpr std::size_t kInverseColors = std::size_t{1} << 15;

struct PixelKernels {
    // 24-bit DIB pixels (blue, green, red) to XRGB32 values.
    void (*bgr24_to_xrgb)(const std::uint8_t* src, int width, std::uint32_t* out);
    // 24-bit DIB pixels to index values through an inverse table of kInverseColors entries.
    void (*bgr24_to_index)(const std::uint8_t* src, int width, const std::uint8_t* table, std::uint8_t* out);
    // 8-bit DIB pixels through a 256-entry table.
    void (*index8_to_xrgb)(const std::uint8_t* src, int width, const std::uint32_t* lut, std::uint32_t* out);
    void (*index8_to_index)(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out);
    // 4-bit DIB pixels (high nibble first) through a 16-entry table.
    void (*index4_to_xrgb)(const std::uint8_t* src, int width, const std::uint32_t* lut, std::uint32_t* out);
    void (*index4_to_index)(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out);
    // dest = op(pattern, src, dest) over `bytes` bytes; src may not overlap dest.
    void (*rop_row)(std::uint8_t* dest, const std::uint8_t* src, std::size_t bytes, const RopTerms& terms);
    // The same for operations without a source (source bits 0).
    void (*rop_dest_row)(std::uint8_t* dest, std::size_t bytes, const RopTerms& terms);
    // `word` (one 32-bit pixel or four byte pixels) over `bytes` bytes; a byte format's row
    // may end inside a word.
    void (*fill_row)(std::uint8_t* dest, std::size_t bytes, std::uint32_t word);
    // A copy that writes whole cache lines past the cache (the ends of the row through it),
    // for large blocks that will not be read again soon; stream_fence() ends a run of them.
    void (*stream_row)(std::uint8_t* dest, const std::uint8_t* src, std::size_t bytes);
    // For each of the kInverseColors colours, the first of `count` (1 to 256) colours at the
    // least distance from it, where a 15-bit colour stands for the colour whose bytes repeat
    // its 5 bits (v << 3 | v >> 2).
    void (*nearest_colors)(const Rgb* colors, int count, std::uint8_t* out);
};

// The kernels of the path in use.
const PixelKernels& pixel_kernels();
// fill_row written past the cache in whole lines, as stream_row copies (SSE2, baseline).
void stream_fill_row(std::uint8_t* dest, std::size_t bytes, std::uint32_t word);
// Makes streamed stores visible to every reader, as ordinary stores are.
void stream_fence();

// Each path's kernels; a path the build leaves out, or a kernel it has no better form of,
// uses the scalar one.
const PixelKernels& scalar_kernels();
const PixelKernels& ssse3_kernels();
const PixelKernels& avx2_kernels();

// The 8-bit expansion of a 5-bit colour channel.
constexpr std::uint8_t expand5(unsigned v5) { return static_cast<std::uint8_t>(v5 << 3 | v5 >> 2); }

}  // namespace win16::gdi
