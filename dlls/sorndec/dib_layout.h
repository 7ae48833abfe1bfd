// Sizes of a packed DIB: header, colour table, bottom-up rows padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

namespace sorndec {

struct DibLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    WORD bit_count = 0;
    std::uint32_t colors = 0;     // entries of the colour table (biClrUsed)
    std::size_t stride = 0;       // bytes a row, a multiple of 4
    std::size_t bits_offset = 0;  // header plus colour table
    std::size_t total_bytes = 0;
};

DibLayout dib_layout(std::uint32_t width, std::uint32_t height, WORD bit_count, std::uint32_t colors);

// Writes the BITMAPINFOHEADER at `block`.
void write_dib_header(BYTE* block, const DibLayout& layout);

// Zeroes the bytes that pad each row to 4 bytes: no stale heap content ends up in a DIB
// that the program may write to a file.
void clear_row_padding(BYTE* block, const DibLayout& layout);

// The first byte of image row `y` counted from the top (the DIB stores the bottom row first).
inline BYTE* dib_row(BYTE* block, const DibLayout& layout, std::uint32_t y) {
    return block + layout.bits_offset + (layout.height - 1 - y) * layout.stride;
}

}  // namespace sorndec
