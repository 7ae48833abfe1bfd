// DIB rows into the device's format: one kernel call a row (pixel_kernels.h), no call a
// pixel. One-bit DIBs (icon masks, a few hundred pixels) keep a plain loop.
#include <algorithm>
#include <array>
#include <cstddef>

#include "gdi/dib.h"
#include "gdi/pixel_kernels.h"

namespace win16::gdi {

namespace {

template <class Out>
void one_bit_row(const std::uint8_t* src, int width, const std::uint32_t* lut, Out* out) {
    for (int x = 0; x < width; ++x) out[x] = static_cast<Out>(lut[(src[x >> 3] >> (7 - (x & 7))) & 1]);
}

void true_color_row_to_mono(const std::uint8_t* src, int width, const ColorMatcher& matcher, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, src += 3) {
        out[x] = static_cast<std::uint8_t>(matcher.exact(Rgb{src[2], src[1], src[0]}));
    }
}

// Eight cache lines: enough for the prefetchers to take the row on from there.
constexpr std::size_t kPrefetchedBytes = 512;

}  // namespace

void convert_dib_rows(const DibLayout& layout, const std::uint8_t* bits, const std::uint32_t* lut,
                      const ColorMatcher& matcher, PixelBuffer& pixels) {
    const PixelKernels& kernels = pixel_kernels();
    const bool wide = pixels.format == PixelFormat::Xrgb32;
    const int bpp = layout.bits_per_pixel;
    // Values of byte formats fit a byte; the kernels read the table four bytes at a time.
    std::array<std::uint8_t, 256 + kTableSlack> byte_lut{};
    if (!wide && bpp <= 8) {
        for (std::size_t i = 0; i < 256; ++i) byte_lut[i] = static_cast<std::uint8_t>(lut[i]);
    }
    const std::shared_ptr<const InverseTable> inverse = bpp == 24 && !wide ? matcher.inverse_table() : nullptr;

    // The bitmap is written from its top row down and a bottom-up DIB read from its last row
    // back: the prefetchers follow a forward stream across rows but lose a backward one at
    // each row, so the start of the next source row is asked for ahead (on a photo out of
    // the cache, about a quarter less time here than writing the bitmap backwards).
    const auto source_row = [&](int y) {
        const int row = layout.top_down ? y : layout.height - 1 - y;
        return bits + static_cast<std::size_t>(row) * layout.stride;
    };
    const std::size_t ahead = std::min<std::size_t>(layout.stride, kPrefetchedBytes);
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* src = source_row(y);
        if (!layout.top_down && y + 1 < layout.height) {
            const std::uint8_t* next = source_row(y + 1);
            for (std::size_t offset = 0; offset < ahead; offset += 64) __builtin_prefetch(next + offset);
        }
        std::uint8_t* dest = pixels.row(y);
        auto* wide_dest = reinterpret_cast<std::uint32_t*>(dest);
        const int width = layout.width;
        switch (bpp) {
            case 24:
                if (wide) {
                    kernels.bgr24_to_xrgb(src, width, wide_dest);
                } else if (inverse) {
                    kernels.bgr24_to_index(src, width, inverse->bytes.data(), dest);
                } else {
                    true_color_row_to_mono(src, width, matcher, dest);
                }
                break;
            case 8:
                if (wide) {
                    kernels.index8_to_xrgb(src, width, lut, wide_dest);
                } else {
                    kernels.index8_to_index(src, width, byte_lut.data(), dest);
                }
                break;
            case 4:
                if (wide) {
                    kernels.index4_to_xrgb(src, width, lut, wide_dest);
                } else {
                    kernels.index4_to_index(src, width, byte_lut.data(), dest);
                }
                break;
            default:
                if (wide) {
                    one_bit_row(src, width, lut, wide_dest);
                } else {
                    one_bit_row(src, width, lut, dest);
                }
                break;
        }
    }
}

}  // namespace win16::gdi
