#include "surface_pixels.h"

#include <array>
#include <cstring>

#include "gdi/driver.h"
#include "gdi/surface.h"

namespace win16::sdl {

void surface_xrgb(const gdi::Surface* surface, std::vector<std::uint32_t>& out, int* width, int* height) {
    const gdi::PixelBuffer& pixels = surface->pixels;
    *width = pixels.width;
    *height = pixels.height;
    out.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    if (pixels.format == gdi::PixelFormat::Xrgb32) {
        std::memcpy(out.data(), pixels.bytes.data(), out.size() * 4);
        return;
    }
    // Index surfaces are looked up now, so a changed colour table shows at once.
    std::array<std::uint32_t, 256> lookup{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        lookup[i] = gdi::xrgb_of(gdi::driver::index_color(i));
    }
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* src = pixels.row(y);
        std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width);
        for (int x = 0; x < pixels.width; ++x) {
            dst[x] = lookup[src[x]];
        }
    }
}

}  // namespace win16::sdl
