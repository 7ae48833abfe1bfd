// The screen as a person sees it: index pixels are looked up in the colour table or the
// system palette now, so changing either changes the picture without redrawing.
#include <array>

#include "gdi/driver.h"
#include "gdi/surface.h"
#include "win16/presentation.h"

namespace win16::gdi {

namespace {

// Copies one layer over the image, clipped to both. With at_x = -10 and a layer 100 wide, x0 is 0
// and x1 is 90, so source columns 10 to 99 land in image columns 0 to 89. A layer wholly off the
// image gives an empty range and draws nothing.
void paint_layer(const PixelBuffer& pixels, int at_x, int at_y, RgbImage& image, const std::array<Rgb, 256>& lookup) {
    const int x0 = std::max(0, at_x);
    const int y0 = std::max(0, at_y);
    const int x1 = std::min(image.width, at_x + pixels.width);
    const int y1 = std::min(image.height, at_y + pixels.height);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src = pixels.row(y - at_y);
        // The image is packed at three bytes a pixel with no row padding, so the offset must count
        // x0 before the multiplication by 3.
        std::uint8_t* out = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x0) * 3;
        for (int x = x0; x < x1; ++x, out += 3) {
            Rgb c;
            if (pixels.format == PixelFormat::Xrgb32) {
                c = rgb_of_xrgb(pixels.get(x - at_x, y - at_y));
            } else {
                // A source byte is at most 255, so it can't run past the 256 entries.
                c = lookup[src[x - at_x]];
            }
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    }
}

}  // namespace

// The right and bottom edges are exclusive, and a rectangle up to 8 pixels wide or high is all
// ring.
void draw_move_outline(RgbImage& image, const RECT& r) {
    constexpr int kWidth = 4;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(image.height, r.bottom); ++y) {
        for (int x = std::max<int>(0, r.left); x < std::min<int>(image.width, r.right); ++x) {
            const bool on_ring = x < r.left + kWidth || x >= r.right - kWidth || y < r.top + kWidth ||
                                 y >= r.bottom - kWidth;
            if (!on_ring) continue;
            // Parity is counted from the rectangle's own corner, so the black and white pattern
            // travels with it: the corner pixel is 255, its right neighbour 0.
            const std::uint8_t level = ((x - r.left + y - r.top) % 2 == 0) ? 255 : 0;
            std::uint8_t* out = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
            out[0] = out[1] = out[2] = level;
        }
    }
}

RgbImage compose_screen(const std::vector<Layer>& layers) {
    const Surface* desktop = desktop_surface();
    RgbImage image;
    image.width = desktop->pixels.width;
    image.height = desktop->pixels.height;
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);

    std::array<Rgb, 256> lookup{};
    for (int i = 0; i < 256; ++i)
        lookup[static_cast<std::size_t>(i)] = driver::index_color(static_cast<std::uint32_t>(i));

    // Painter's order: the desktop covers the black fill first, then a later layer overwrites an
    // earlier one.
    paint_layer(desktop->pixels, 0, 0, image, lookup);
    for (const Layer& layer : layers) {
        if (layer.surface) paint_layer(layer.surface->pixels, layer.x, layer.y, image, lookup);
    }
    return image;
}

}  // namespace win16::gdi
