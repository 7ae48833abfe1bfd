// CreateBitmap and CreateCompatibleBitmap.
#include "gdi/bitmap.h"

#include <new>

#include "gdi/dc.h"
#include "gdi/driver.h"
#include "win16/gdi.h"

namespace win16::gdi {

HBITMAP make_bitmap(int width, int height, PixelFormat format, Fill fill) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return HBITMAP();
    if (static_cast<long long>(width) * height > kMaxBitmapPixels) return HBITMAP();
    try {
        return HBITMAP(add_object({Bitmap{PixelBuffer(width, height, format, fill), HDC()}}));
    } catch (const std::bad_alloc&) {
        return HBITMAP();
    }
}

PixelBuffer* bitmap_pixels(HBITMAP handle) {
    Bitmap* bitmap = find<Bitmap>(handle);
    return bitmap ? &bitmap->pixels : nullptr;
}

}  // namespace win16::gdi

using namespace win16::gdi;

namespace {

// Fills a new bitmap from Win16 bitmap bits: rows top-down, each padded to a 16-bit word.
bool load_bits(PixelBuffer& pixels, int bits_per_pixel, const std::uint8_t* bits) {
    const int row_bytes = (pixels.width * bits_per_pixel + 15) / 16 * 2;
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* row = bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(row_bytes);
        for (int x = 0; x < pixels.width; ++x) {
            std::uint32_t v = 0;
            switch (bits_per_pixel) {
                case 1: v = (row[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: v = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F; break;
                case 8: v = row[x]; break;
                case 24: v = xrgb_of(Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]}); break;
                case 32: v = xrgb_of(Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]}); break;
                default: return false;
            }
            pixels.put(x, y, v);
        }
    }
    return true;
}

}  // namespace

// A width or height of 0 gives a 1 × 1 monochrome bitmap, as in Windows. Colour bitmaps
// must match the display's own layout; four-plane VGA bits are not taken (only an empty
// bitmap of that layout).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (width < 0 || height < 0) return HBITMAP();
    if (width == 0 || height == 0) return make_bitmap(1, 1, PixelFormat::Mono);
    const PixelFormat screen = driver::screen_format();
    PixelFormat format;
    const unsigned depth = static_cast<unsigned>(planes) * bits_per_pixel;
    if (depth == 1) {
        format = PixelFormat::Mono;
    } else if (screen == PixelFormat::Index4 && depth == 4) {
        format = screen;
        if (planes != 1 && bits) return HBITMAP();
    } else if (screen == PixelFormat::Index8 && planes == 1 && bits_per_pixel == 8) {
        format = screen;
    } else if (screen == PixelFormat::Xrgb32 && planes == 1 && (bits_per_pixel == 24 || bits_per_pixel == 32)) {
        format = screen;
    } else {
        return HBITMAP();
    }
    const HBITMAP bitmap = make_bitmap(width, height, format);
    if (bitmap && bits)
        load_bits(*bitmap_pixels(bitmap), planes == 1 ? bits_per_pixel : 1, static_cast<const std::uint8_t*>(bits));
    return bitmap;
}

// Compatible with a memory DC means compatible with its selected bitmap: monochrome while it
// holds its initial 1 × 1 bitmap, as in Windows.
HBITMAP CreateCompatibleBitmap(HDC dc_handle, int width, int height) {
    const Dc* dc = find_dc(dc_handle);
    if (!dc || width < 0 || height < 0) return HBITMAP();
    if (width == 0 || height == 0) return make_bitmap(1, 1, PixelFormat::Mono);
    PixelFormat format = driver::screen_format();
    if (dc->kind == DcKind::Memory) {
        if (const Bitmap* selected = find<Bitmap>(dc->bitmap)) format = selected->pixels.format;
    }
    return make_bitmap(width, height, format);
}
