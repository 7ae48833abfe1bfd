// CreateDIBitmap: a device bitmap from a device-independent one, every size checked first.
#include <array>
#include <limits>

#include "gdi/bitmap.h"
#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/driver.h"
#include "gdi/global_bounds.h"
#include "gdi/objects.h"
#include "win16/display.h"

namespace win16::gdi {

namespace {

// The value of each colour table entry; indexes past the table draw as entry 0.
std::array<std::uint32_t, 256> color_lut(const DibLayout& layout, const Dc* dc, PixelFormat format, UINT usage,
                                         const ColorMatcher& matcher) {
    std::array<std::uint32_t, 256> lut{};
    for (int i = 0; i < layout.colors; ++i) {
        if (usage == DIB_PAL_COLORS) {
            const std::uint8_t* entry = layout.table + 2 * i;
            const DWORD index = DWORD{entry[0]} | DWORD{entry[1]} << 8;
            lut[static_cast<std::size_t>(i)] = device_value(dc, format, kPaletteIndexFlag | index);
        } else {
            const std::uint8_t* quad = layout.table + 4 * i;
            lut[static_cast<std::size_t>(i)] = matcher.exact(Rgb{quad[2], quad[1], quad[0]});
        }
    }
    for (int i = layout.colors; i < 256; ++i) lut[static_cast<std::size_t>(i)] = lut[0];
    return lut;
}

}  // namespace

// Windows makes the bitmap compatible with the DC: a memory DC that still holds its
// 1 × 1 bitmap gives a monochrome one. The bits' layout comes from `info`, as in Windows;
// it must describe the same size as `header`.
HBITMAP create_dib_bitmap_bounded(HDC dc_handle, const void* header, std::size_t header_bytes, DWORD init,
                                  const void* bits, std::size_t bits_bytes, const void* info, std::size_t info_bytes,
                                  UINT usage) {
    const Dc* dc = nullptr;
    if (dc_handle) {
        dc = find_dc(dc_handle);
        if (!dc) return HBITMAP();
    }
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return HBITMAP();
    const auto shape = read_dib_header(header, header_bytes);
    if (!shape) return HBITMAP();

    PixelFormat format = driver::screen_format();
    if (dc && dc->kind == DcKind::Memory) {
        if (const Bitmap* selected = find<Bitmap>(dc->bitmap)) format = selected->pixels.format;
    }

    DibLayout layout;
    if (init & CBM_INIT) {
        const auto described = read_dib_header(info, info_bytes);
        if (!described || described->width != shape->width || described->height != shape->height) return HBITMAP();
        layout = *described;
        if (!read_dib_colors(layout, info, info_bytes, usage)) return HBITMAP();
        if (!bits || layout.stride * static_cast<std::size_t>(layout.height) > bits_bytes) return HBITMAP();
    }

    const bool init_bits = (init & CBM_INIT) != 0;
    const HBITMAP bitmap = make_bitmap(shape->width, shape->height, format,
                                       init_bits ? Fill::Uninitialized : Fill::Black);
    if (!bitmap || !init_bits) return bitmap;

    const Palette* palette = dc ? &selected_palette(*dc) : nullptr;
    ColorMatcher matcher(format, palette);
    const std::array<std::uint32_t, 256> lut = color_lut(layout, dc, format, usage, matcher);
    convert_dib_rows(layout, static_cast<const std::uint8_t*>(bits), lut.data(), matcher, *bitmap_pixels(bitmap));
    return bitmap;
}

}  // namespace win16::gdi

// Pointers into global blocks are bounded by their blocks. Once one of them lies in a block,
// a pointer that lies in none (pushed past its block by a header that claims too much) is
// given no bytes at all; pointers the kernel knows nothing of can only be taken at their word.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    using win16::gdi::bytes_left_in_global_block;
    const bool with_bits = (init & CBM_INIT) != 0;
    const auto header_left = bytes_left_in_global_block(header);
    const auto bits_left = with_bits ? bytes_left_in_global_block(bits) : std::nullopt;
    const auto info_left = with_bits ? bytes_left_in_global_block(info) : std::nullopt;
    const bool any_in_block = header_left || bits_left || info_left;
    const auto readable = [any_in_block](std::optional<std::size_t> left) {
        return left.value_or(any_in_block ? 0 : std::numeric_limits<std::size_t>::max());
    };
    return win16::gdi::create_dib_bitmap_bounded(dc, header, readable(header_left), init, bits, readable(bits_left),
                                                 info, readable(info_left), usage);
}
