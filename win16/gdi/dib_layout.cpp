/*
 * Checks a DIB header held in raw memory and turns it into a layout that later code can index by.
 * The header is read first for size, depth and stride; the colour table is then located behind it,
 * and the layout changes only once the table is known to fit.
 */
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/dib.h"
#include "win16/gdi.h"

namespace win16::gdi {

namespace {

// Copied bytewise, since the caller's pointer may not be aligned for the struct.
BITMAPINFOHEADER copy_header(const void* header) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    return h;
}

}  // namespace

std::optional<DibLayout> read_dib_header(const void* header, std::size_t header_bytes) {
    if (!header || header_bytes < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    const BITMAPINFOHEADER h = copy_header(header);
    // Longer headers of later versions are fine as long as they lie in readable memory.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > header_bytes) return std::nullopt;
    if (h.biPlanes != 1 || h.biCompression != BI_RGB) return std::nullopt;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return std::nullopt;
    if (h.biWidth <= 0 || h.biWidth > kMaxBitmapSide) return std::nullopt;
    // Bounding the height here also makes the negation below safe from overflow.
    if (h.biHeight == 0 || h.biHeight < -kMaxBitmapSide || h.biHeight > kMaxBitmapSide) return std::nullopt;

    DibLayout layout;
    layout.width = h.biWidth;
    layout.top_down = h.biHeight < 0;
    layout.height = layout.top_down ? -h.biHeight : h.biHeight;
    if (static_cast<long long>(layout.width) * layout.height > kMaxBitmapPixels) return std::nullopt;
    layout.bits_per_pixel = h.biBitCount;
    // Rounds up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
    // words, 32 bytes.
    layout.stride = (static_cast<std::size_t>(layout.width) * h.biBitCount + 31) / 32 * 4;
    return layout;
}

bool read_dib_colors(DibLayout& layout, const void* info, std::size_t info_bytes, UINT usage) {
    if (layout.bits_per_pixel > 8) return true;
    const auto described = read_dib_header(info, info_bytes);
    if (!described) return false;
    const BITMAPINFOHEADER h = copy_header(info);
    const DWORD most = DWORD{1} << layout.bits_per_pixel;
    const DWORD colors = h.biClrUsed != 0 ? h.biClrUsed : most;
    if (colors > most) return false;
    const std::size_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
    // The subtraction can't wrap, as read_dib_header has already refused a biSize above
    // info_bytes. Sixteen RGB entries need 64 bytes.
    if (static_cast<std::size_t>(colors) * entry > info_bytes - h.biSize) return false;
    layout.colors = static_cast<int>(colors);
    layout.table = static_cast<const std::uint8_t*>(info) + h.biSize;
    return true;
}

}  // namespace win16::gdi
