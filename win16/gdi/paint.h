// Pixel-level painting on a canvas, in DC device coordinates, clipped.
#pragma once

#include <cstdint>

#include "gdi/dc.h"

namespace win16::gdi {

// The canvas pixels a DC-device rectangle covers, clipped; empty when none.
IRect canvas_rect(const Canvas& canvas, const IRect& device);

// Notes on the canvas's surface, when it has one, that these canvas pixels changed: every
// drawing call that writes pixels notes what it wrote, clipped.
void note_changed(const Canvas& canvas, const IRect& pixels);
// The same for a DC-device rectangle, moved and clipped as drawing would.
void note_device_changed(const Canvas& canvas, const IRect& device);
// Adds the bytes of these canvas pixels to the count of bytes blitted into surfaces.
void count_blitted(const Canvas& canvas, const IRect& pixels);

void fill(Canvas& canvas, const IRect& device, std::uint32_t value);
// Pattern and destination only (PatBlt, brushes).
void pattern_op(Canvas& canvas, const IRect& device, std::uint32_t pattern, std::uint8_t rop3);
void plot(Canvas& canvas, int x, int y, std::uint32_t value);

// The pen's and the brush's values for the DC's target, or nothing for NULL ones.
struct Ink {
    bool visible = false;
    std::uint32_t value = 0;
};
Ink pen_ink(const Dc& dc, const Canvas& canvas);
Ink brush_ink(const Dc& dc, const Canvas& canvas);

}  // namespace win16::gdi
