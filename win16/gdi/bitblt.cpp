// BitBlt: copies a block of pixels between DCs through a ternary raster operation.
// A monochrome source is coloured with the destination's text colour (0 bits) and background
// colour (1 bits); a colour source drawn into monochrome gives 1 where it matches the source
// DC's background colour, as in Windows.
#include <cstring>

#include "gdi/color.h"
#include "gdi/mapping.h"
#include "gdi/paint.h"
#include "gdi/raster_ops.h"

using namespace win16::gdi;

namespace {

// Turns source values into destination values for one blit.
struct SourceConversion {
    enum class Kind { Same, MonoToColor, ColorToMono, ByColor } kind = Kind::Same;
    std::uint32_t zero = 0;       // MonoToColor
    std::uint32_t one = 0;        // MonoToColor
    std::uint32_t background = 0; // ColorToMono: the source's background value
    PixelFormat from = PixelFormat::Mono;
    PixelFormat to = PixelFormat::Mono;

    std::uint32_t operator()(std::uint32_t v) const {
        switch (kind) {
            case Kind::Same: return v;
            case Kind::MonoToColor: return v ? one : zero;
            case Kind::ColorToMono: return v == background ? 1u : 0u;
            case Kind::ByColor: return device_value(nullptr, to, colorref_of(color_of_value(from, v)));
        }
        return v;
    }
};

SourceConversion conversion_for(const Dc& dest, PixelFormat to, const Dc& src, PixelFormat from) {
    SourceConversion c;
    c.from = from;
    c.to = to;
    if (from == to) return c;
    if (from == PixelFormat::Mono) {
        c.kind = SourceConversion::Kind::MonoToColor;
        c.zero = device_value(&dest, to, dest.text_color);
        c.one = device_value(&dest, to, dest.bk_color);
    } else if (to == PixelFormat::Mono) {
        c.kind = SourceConversion::Kind::ColorToMono;
        c.background = device_value(&src, from, src.bk_color);
    } else {
        c.kind = SourceConversion::Kind::ByColor;
    }
    return c;
}

void copy_rows(PixelBuffer& to, const IRect& area, const PixelBuffer& from, int from_x, int from_y) {
    const std::size_t bpp = static_cast<std::size_t>(bytes_per_pixel(to.format));
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * bpp;
    for (int row = 0; row < area.height(); ++row) {
        std::memmove(to.row(area.top + row) + static_cast<std::size_t>(area.left) * bpp,
                     from.row(from_y + row) + static_cast<std::size_t>(from_x) * bpp, bytes);
    }
}

}  // namespace

BOOL BitBlt(HDC dest_handle, int x, int y, int width, int height, HDC src_handle, int src_x, int src_y,
            DWORD rop) {
    const Dc* dest = find_dc(dest_handle);
    if (!dest) return FALSE;
    const std::uint8_t rop3 = rop3_of(rop);
    if (!rop_uses_source(rop3)) return PatBlt(dest_handle, x, y, width, height, rop);
    const Dc* src = find_dc(src_handle);
    if (!src) return FALSE;
    auto dest_canvas = canvas_of(*dest);
    auto src_canvas = canvas_of(*src);
    if (!dest_canvas || !src_canvas) return FALSE;

    const IRect dest_device = device_rect(*dest, x, y, x + width, y + height);
    to_device(*src, src_x, src_y);
    // Where the source rectangle lies on the source canvas, moved onto the destination.
    const int shift_x = dest_device.left + dest_canvas->dx - (src_x + src_canvas->dx);
    const int shift_y = dest_device.top + dest_canvas->dy - (src_y + src_canvas->dy);
    const IRect src_on_dest{src_canvas->clip.left + shift_x, src_canvas->clip.top + shift_y,
                            src_canvas->clip.right + shift_x, src_canvas->clip.bottom + shift_y};
    const IRect area = intersect(canvas_rect(*dest_canvas, dest_device), src_on_dest);
    if (area.empty()) return TRUE;
    note_changed(*dest_canvas, area);
    count_blitted(*dest_canvas, area);

    PixelBuffer& to = *dest_canvas->pixels;
    const PixelBuffer* from = src_canvas->pixels;
    int from_x = area.left - shift_x;
    int from_y = area.top - shift_y;

    const SourceConversion convert = conversion_for(*dest, to.format, *src, from->format);
    if (convert.kind == SourceConversion::Kind::Same && rop3 == rop3_of(SRCCOPY)) {
        copy_rows(to, area, *from, from_x, from_y);
        return TRUE;
    }

    // Reading and writing the same pixels: work from a copy of the source.
    PixelBuffer copy;
    if (from == &to) {
        copy = PixelBuffer(area.width(), area.height(), from->format);
        copy_rows(copy, IRect{0, 0, area.width(), area.height()}, *from, from_x, from_y);
        from = &copy;
        from_x = 0;
        from_y = 0;
    }

    const Ink brush = brush_ink(*dest, *dest_canvas);
    const std::uint32_t mask = value_mask(to.format);
    for (int row = 0; row < area.height(); ++row) {
        for (int col = 0; col < area.width(); ++col) {
            const std::uint32_t s = convert(from->get(from_x + col, from_y + row));
            const int dx = area.left + col;
            const int dy = area.top + row;
            to.put(dx, dy, apply_rop3(rop3, brush.value, s, to.get(dx, dy)) & mask);
        }
    }
    return TRUE;
}
