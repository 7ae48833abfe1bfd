/*
 * Copies a rectangle of a surface row by row into 32-bit pixels, unchanged from a source with 4
 * bytes a pixel, otherwise one byte at a time through the colour table.
 */
#include "host/sdl/surface_pixels.h"

#include <cstring>

namespace win16::sdl {

void convert_rect(const gdi::SurfacePixels& from, const gdi::PixelRect& rect,
                  const std::array<std::uint32_t, 256>& colors, std::uint8_t* to, std::size_t to_stride) {
    const int width = rect.right - rect.left;
    if (width <= 0) return;
    const auto column = static_cast<std::size_t>(rect.left) * static_cast<std::size_t>(from.bytes_per_pixel);
    for (int y = rect.top; y < rect.bottom; ++y, to += to_stride) {
        // Only the source is offset by the rectangle: with left 10 and 4 bytes a pixel, each row
        // starts 40 bytes in.
        const std::uint8_t* src = from.bits + static_cast<std::size_t>(y) * from.stride + column;
        if (from.bytes_per_pixel == 4) {
            std::memcpy(to, src, static_cast<std::size_t>(width) * 4);
            continue;
        }
        // Index pixels are looked up now, so a changed colour table shows at once.
        auto* out = reinterpret_cast<std::uint32_t*>(to);
        for (int x = 0; x < width; ++x) out[x] = colors[src[x]];
    }
}

}  // namespace win16::sdl
