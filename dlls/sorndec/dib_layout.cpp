/*
 * Computes the sizes of a packed DIB, then writes its header and zeroes its row padding in a block
 * the caller provides. dib_layout() comes first, since the other two take their sizes from its
 * result; the block must hold total_bytes for the padding to be cleared.
 */
#include "dib_layout.h"

#include <cstring>

namespace sorndec {

DibLayout dib_layout(std::uint32_t width, std::uint32_t height, WORD bit_count, std::uint32_t colors) {
    DibLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bit_count = bit_count;
    layout.colors = colors;
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
    layout.stride = ((std::size_t{width} * bit_count + 31) / 32) * 4;
    layout.bits_offset = sizeof(BITMAPINFOHEADER) + std::size_t{colors} * sizeof(RGBQUAD);
    layout.total_bytes = layout.bits_offset + layout.stride * height;
    return layout;
}

void write_dib_header(BYTE* block, const DibLayout& layout) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = static_cast<LONG>(layout.width);
    // A positive height marks the rows as bottom-up, which dib_row() relies on.
    header.biHeight = static_cast<LONG>(layout.height);
    header.biPlanes = 1;
    header.biBitCount = layout.bit_count;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(layout.stride * layout.height);
    header.biXPelsPerMeter = 3780;  // 96 dots per inch
    header.biYPelsPerMeter = 3780;
    header.biClrUsed = layout.colors;
    header.biClrImportant = layout.colors;
    std::memcpy(block, &header, sizeof header);
}

void clear_row_padding(BYTE* block, const DibLayout& layout) {
    const std::size_t used = (std::size_t{layout.width} * layout.bit_count + 7) / 8;
    if (used == layout.stride) return;
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        BYTE* row = block + layout.bits_offset + y * layout.stride;
        std::memset(row + used, 0, layout.stride - used);
    }
}

}  // namespace sorndec
