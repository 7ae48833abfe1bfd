/*
 * Turns device-coordinate rectangles and points into clipped writes on a canvas's pixels.
 * Rectangles are first moved by the canvas offset and cut to its clip; fill and pattern_op then
 * note the surviving area on the surface and write it row by row through the kernels. The ink
 * functions turn the selected pen and brush into pixel values of the canvas's format.
 */
#include "gdi/paint.h"

#include "gdi/color.h"
#include "gdi/objects.h"
#include "gdi/pixel_kernels.h"
#include "gdi/raster_ops.h"
#include "gdi/surface.h"

namespace win16::gdi {

IRect canvas_rect(const Canvas& canvas, const IRect& device) {
    const IRect moved{device.left + canvas.dx, device.top + canvas.dy, device.right + canvas.dx,
                      device.bottom + canvas.dy};
    return intersect(moved, canvas.clip);
}

void note_changed(const Canvas& canvas, const IRect& pixels) {
    if (canvas.surface && !pixels.empty()) canvas.surface->note_changed(pixels);
}

void note_device_changed(const Canvas& canvas, const IRect& device) {
    note_changed(canvas, canvas_rect(canvas, device));
}

void fill(Canvas& canvas, const IRect& device, std::uint32_t value) {
    const IRect r = canvas_rect(canvas, device);
    if (r.empty()) return;
    note_changed(canvas, r);
    PixelBuffer& pixels = *canvas.pixels;
    const bool wide = pixels.format == PixelFormat::Xrgb32;
    // The kernel takes 4-byte words, so a byte format repeats its value: 0x12 becomes 0x12121212.
    const std::uint32_t word = wide ? value : (value & 0xFF) * 0x01010101u;
    const std::size_t bpp = static_cast<std::size_t>(bytes_per_pixel(pixels.format));
    const PixelKernels& kernels = pixel_kernels();
    for (int y = r.top; y < r.bottom; ++y) {
        // Offset and length are in bytes: at 4 bytes a pixel, left 10 and width 5 give 40 and 20.
        kernels.fill_row(pixels.row(y) + static_cast<std::size_t>(r.left) * bpp,
                         static_cast<std::size_t>(r.width()) * bpp, word);
    }
}

// An operation that ignores the destination (PATCOPY, BLACKNESS, ...) is a fill; the others
// go a row at a time through the operation's kernel.
void pattern_op(Canvas& canvas, const IRect& device, std::uint32_t pattern, std::uint8_t rop3) {
    PixelBuffer& pixels = *canvas.pixels;
    const std::uint32_t mask = value_mask(pixels.format);
    // Without the destination every pixel gets the same result, so it is worked out once, with
    // zeros for the unused operands, and masked to the format's value bits.
    if (!rop_uses_dest(rop3)) return fill(canvas, device, apply_rop3(rop3, pattern, 0, 0) & mask);
    const IRect r = canvas_rect(canvas, device);
    if (r.empty()) return;
    note_changed(canvas, r);
    const RopTerms terms = rop_terms(rop3, pattern, pixels.format);
    const PixelKernels& kernels = pixel_kernels();
    const std::size_t bpp = static_cast<std::size_t>(bytes_per_pixel(pixels.format));
    for (int y = r.top; y < r.bottom; ++y) {
        kernels.rop_dest_row(pixels.row(y) + static_cast<std::size_t>(r.left) * bpp,
                             static_cast<std::size_t>(r.width()) * bpp, terms);
    }
}

// Notes no change on the surface here, unlike fill.
void plot(Canvas& canvas, int x, int y, std::uint32_t value) {
    x += canvas.dx;
    y += canvas.dy;
    const IRect& c = canvas.clip;
    // Right and bottom are exclusive: a clip of 0 to 10 takes x = 9 and drops 10.
    if (x < c.left || x >= c.right || y < c.top || y >= c.bottom) return;
    canvas.pixels->put(x, y, value);
}

Ink pen_ink(const Dc& dc, const Canvas& canvas) {
    const Pen& pen = selected_pen(dc);
    // The default Ink is not visible, which tells a null pen from a colour whose value is 0.
    if (pen.style == PS_NULL) return Ink{};
    return Ink{true, device_value(&dc, canvas.pixels->format, pen.color)};
}

Ink brush_ink(const Dc& dc, const Canvas& canvas) {
    const Brush& brush = selected_brush(dc);
    if (brush.hollow) return Ink{};
    return Ink{true, device_value(&dc, canvas.pixels->format, brush.color)};
}

}  // namespace win16::gdi
