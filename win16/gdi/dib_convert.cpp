// DIB rows into the device's format: one loop a row and format, no call a pixel.
#include <bit>
#include <cstring>

#include "gdi/dib.h"

namespace win16::gdi {

namespace {

template <class Out>
void indexed_row(const std::uint8_t* src, int width, int bits, const std::uint32_t* lut, Out* out) {
    switch (bits) {
        case 1:
            for (int x = 0; x < width; ++x) out[x] = static_cast<Out>(lut[(src[x >> 3] >> (7 - (x & 7))) & 1]);
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t pair = src[x >> 1];
                out[x] = static_cast<Out>(lut[(x & 1) ? pair & 0x0F : pair >> 4]);
            }
            break;
        default:
            for (int x = 0; x < width; ++x) out[x] = static_cast<Out>(lut[src[x]]);
            break;
    }
}

// Four pixels at a time from three 32-bit loads: B G R B | G R B G | R B G R.
void true_color_row_to_xrgb(const std::uint8_t* src, int width, std::uint32_t* out) {
    static_assert(std::endian::native == std::endian::little);
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 12) {
        std::uint32_t w[3];
        std::memcpy(w, src, sizeof w);
        out[x] = w[0] & 0x00FFFFFF;
        out[x + 1] = ((w[0] >> 24) | (w[1] << 8)) & 0x00FFFFFF;
        out[x + 2] = ((w[1] >> 16) | (w[2] << 16)) & 0x00FFFFFF;
        out[x + 3] = w[2] >> 8;
    }
    for (; x < width; ++x, src += 3) {
        out[x] = std::uint32_t{src[0]} | std::uint32_t{src[1]} << 8 | std::uint32_t{src[2]} << 16;
    }
}

void true_color_row_to_index(const std::uint8_t* src, int width, ColorMatcher& matcher, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, src += 3) {
        out[x] = static_cast<std::uint8_t>(matcher.value(Rgb{src[2], src[1], src[0]}));
    }
}

}  // namespace

void convert_dib_rows(const DibLayout& layout, const std::uint8_t* bits, const std::uint32_t* lut,
                      ColorMatcher& matcher, PixelBuffer& pixels) {
    const bool wide = pixels.format == PixelFormat::Xrgb32;
    for (int row = 0; row < layout.height; ++row) {
        const std::uint8_t* src = bits + static_cast<std::size_t>(row) * layout.stride;
        const int y = layout.top_down ? row : layout.height - 1 - row;
        std::uint8_t* dest = pixels.row(y);
        if (layout.bits_per_pixel == 24) {
            if (wide) {
                true_color_row_to_xrgb(src, layout.width, reinterpret_cast<std::uint32_t*>(dest));
            } else {
                true_color_row_to_index(src, layout.width, matcher, dest);
            }
        } else if (wide) {
            indexed_row(src, layout.width, layout.bits_per_pixel, lut, reinterpret_cast<std::uint32_t*>(dest));
        } else {
            indexed_row(src, layout.width, layout.bits_per_pixel, lut, dest);
        }
    }
}

}  // namespace win16::gdi
