// A packed DIB's description, checked against the bytes that may be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gdi/color.h"
#include "gdi/pixels.h"

namespace win16::gdi {

struct DibLayout {
    int width = 0;
    int height = 0;         // rows, always positive
    bool top_down = false;  // a negative biHeight
    int bits_per_pixel = 0;
    std::size_t stride = 0;  // bytes a row, padded to 32 bits
    int colors = 0;          // colour table entries (1, 4 and 8 bits a pixel)
    const std::uint8_t* table = nullptr;
};

// The header's geometry, or nullopt when it is malformed, unsupported or not all readable.
std::optional<DibLayout> read_dib_header(const void* header, std::size_t header_bytes);
// Adds the colour table that follows `info`'s header; false when it does not fit.
bool read_dib_colors(DibLayout& layout, const void* info, std::size_t info_bytes, UINT usage);

// Writes the DIB's rows, converted, into `pixels` (same width and height). `lut` holds the
// value of each of the 256 colour table indexes for 1, 4 and 8 bits; `matcher` serves 24.
void convert_dib_rows(const DibLayout& layout, const std::uint8_t* bits, const std::uint32_t* lut,
                      const ColorMatcher& matcher, PixelBuffer& pixels);

}  // namespace win16::gdi
