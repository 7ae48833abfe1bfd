// BitBlt: copies a block of pixels between DCs through a ternary raster operation.
// A monochrome source is coloured with the destination's text colour (0 bits) and background
// colour (1 bits); a colour source drawn into monochrome gives 1 where it matches the source
// DC's background colour, as in Windows.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/color.h"
#include "gdi/mapping.h"
#include "gdi/paint.h"
#include "gdi/pixel_kernels.h"
#include "gdi/raster_ops.h"

using namespace win16::gdi;

namespace {

// Turns source values into destination values for one blit.
struct SourceConversion {
    enum class Kind { Same, MonoToColor, ColorToMono, ByColor } kind = Kind::Same;
    std::uint32_t zero = 0;        // MonoToColor
    std::uint32_t one = 0;         // MonoToColor
    std::uint32_t background = 0;  // ColorToMono: the source's background value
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

// One row of source pixels as destination values, laid out as destination pixels. Index
// sources are looked up once per value, not once per pixel.
class RowConverter {
public:
    RowConverter(const SourceConversion& convert, int width)
        : convert_(convert),
          row_(static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes_per_pixel(convert.to))) {
        by_index_ = convert.from != PixelFormat::Xrgb32 && convert.kind != SourceConversion::Kind::Same;
        if (by_index_) {
            for (std::uint32_t v = 0; v < 256; ++v) values_[v] = convert(v & value_mask(convert.from));
        }
    }

    const std::uint8_t* convert(const PixelBuffer& from, int x, int y, int width) {
        const bool wide = convert_.to == PixelFormat::Xrgb32;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t v = from.get(x + i, y);
            const std::uint32_t value = by_index_ ? values_[v & 0xFF] : convert_(v);
            if (wide) {
                std::memcpy(row_.data() + 4 * static_cast<std::size_t>(i), &value, 4);
            } else {
                row_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
            }
        }
        return row_.data();
    }

private:
    SourceConversion convert_;
    std::vector<std::uint8_t> row_;
    bool by_index_ = false;
    std::array<std::uint32_t, 256> values_{};
};

// Narrow rows far apart (a wipe's strip, a dissolve's block) leave the prefetchers a new
// stream at each row; asking for the rows a few ahead keeps the copy at memory speed.
constexpr int kRowsAhead = 4;
constexpr std::size_t kNarrowRow = 2048;

void prefetch_row(const std::uint8_t* p, std::size_t bytes, int write) {
    const auto start = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63};
    const auto end = reinterpret_cast<std::uintptr_t>(p) + bytes;
    for (std::uintptr_t line = start; line < end; line += 64) {
        if (write) {
            __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
        } else {
            __builtin_prefetch(reinterpret_cast<const void*>(line), 0);
        }
    }
}

// Window and screen surfaces stand for video memory: GDI writes them and the host reads what
// changed once to show it. A large copy of wide rows into one is streamed past the cache, as
// writes to write-combined video memory went, which spares reading each destination line
// before writing it (a wipe's frames of whole rows take half the time). Narrow rows leave
// too many lines partly written for that to pay.
enum class Streaming { Never, WhenLarge };
constexpr std::size_t kStreamedRow = 1024;
constexpr std::size_t kStreamedCopy = std::size_t{64} << 10;

// Rows copied in the order that never reads a row already written: from the bottom up when
// the destination lies below the source in the same buffer.
void copy_rows(PixelBuffer& to, const IRect& area, const PixelBuffer& from, int from_x, int from_y,
               Streaming streaming = Streaming::Never) {
    const std::size_t bpp = static_cast<std::size_t>(bytes_per_pixel(to.format));
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * bpp;
    const int rows = area.height();
    const bool upwards = &to == &from && area.top > from_y;
    const bool narrow = bytes < kNarrowRow;
    const bool stream = streaming == Streaming::WhenLarge && &to != &from && bytes >= kStreamedRow &&
                        bytes * static_cast<std::size_t>(rows) >= kStreamedCopy;
    for (int i = 0; i < rows; ++i) {
        const int row = upwards ? rows - 1 - i : i;
        if (narrow && i + kRowsAhead < rows) {
            const int ahead = upwards ? row - kRowsAhead : row + kRowsAhead;
            prefetch_row(from.row(from_y + ahead) + static_cast<std::size_t>(from_x) * bpp, bytes, 0);
            prefetch_row(to.row(area.top + ahead) + static_cast<std::size_t>(area.left) * bpp, bytes, 1);
        }
        std::uint8_t* d = to.row(area.top + row) + static_cast<std::size_t>(area.left) * bpp;
        const std::uint8_t* s = from.row(from_y + row) + static_cast<std::size_t>(from_x) * bpp;
        if (stream) {
            pixel_kernels().stream_row(d, s, bytes);
        } else {
            std::memmove(d, s, bytes);
        }
    }
    if (stream) stream_fence();
}

}  // namespace

BOOL BitBlt(HDC dest_handle, int x, int y, int width, int height, HDC src_handle, int src_x, int src_y, DWORD rop) {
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
        copy_rows(to, area, *from, from_x, from_y, dest_canvas->surface ? Streaming::WhenLarge : Streaming::Never);
        return TRUE;
    }

    // Reading and writing the same pixels: work from a copy of the source.
    PixelBuffer copy;
    if (from == &to) {
        copy = PixelBuffer(area.width(), area.height(), from->format, Fill::Uninitialized);
        copy_rows(copy, IRect{0, 0, area.width(), area.height()}, *from, from_x, from_y);
        from = &copy;
        from_x = 0;
        from_y = 0;
    }

    // A row at a time: the source row (converted to destination values when the formats
    // differ) and the destination row through the operation's kernel.
    const RopTerms terms = rop_terms(rop3, brush_ink(*dest, *dest_canvas).value, to.format);
    const PixelKernels& kernels = pixel_kernels();
    const std::size_t to_bpp = static_cast<std::size_t>(bytes_per_pixel(to.format));
    const std::size_t from_bpp = static_cast<std::size_t>(bytes_per_pixel(from->format));
    const std::size_t row_bytes = static_cast<std::size_t>(area.width()) * to_bpp;
    const bool same = convert.kind == SourceConversion::Kind::Same;
    RowConverter converter(convert, same ? 0 : area.width());
    for (int row = 0; row < area.height(); ++row) {
        const std::uint8_t* s = same ? from->row(from_y + row) + static_cast<std::size_t>(from_x) * from_bpp
                                     : converter.convert(*from, from_x, from_y + row, area.width());
        kernels.rop_row(to.row(area.top + row) + static_cast<std::size_t>(area.left) * to_bpp, s, row_bytes, terms);
    }
    return TRUE;
}
