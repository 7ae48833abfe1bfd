// What a host needs to show window surfaces: their pixels, the parts drawn since it last
// looked, the whole screen composed as a person sees it, and a count of the bytes blits
// wrote, so that a frame's cost can be checked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::gdi {

class Surface;

// Surface pixels from (left, top) to (right, bottom), the right and bottom excluded.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What was drawn on a surface since its changes were last taken.
struct SurfaceChanges {
    // Everything: the surface is new or was resized, too much changed to list, or (on an
    // index display) the colour table or palette now shows its values otherwise.
    bool whole = false;
    // Otherwise these, inside the surface; they may overlap, and there are at most a few
    // dozen. Empty when nothing was drawn.
    std::vector<PixelRect> rects;
};
// Hands over the surface's changes and forgets them: the next take has only what is drawn
// after this one. A null surface has none.
SurfaceChanges take_surface_changes(const Surface* surface);

// Read-only sight of a surface's pixels, valid until it is drawn on, resized or destroyed.
struct SurfacePixels {
    int width = 0;
    int height = 0;
    // 4: each pixel an XRGB8888 value; 1: each an index into index_colors().
    int bytes_per_pixel = 4;
    std::size_t stride = 0;  // bytes from one row to the next
    const std::uint8_t* bits = nullptr;
};
SurfacePixels surface_pixels(const Surface* surface);

// The desktop behind every window, where the wallpaper is painted.
const Surface* desktop();

// The XRGB8888 colour each index value shows now: the colour table (16 colours) or the
// system palette (256). On a true-colour display the values are unused.
std::array<std::uint32_t, 256> index_colors();

// Bytes BitBlt and PatBlt wrote into window and screen surfaces (not memory bitmaps): a
// pixel's bytes for every pixel written, in the display's own format.
std::uint64_t surface_bytes_blitted();
void reset_surface_bytes_blitted();

// One layer of the screen, bottom to top, at screen position (x, y).
struct Layer {
    const Surface* surface = nullptr;
    int x = 0;
    int y = 0;
};

// What a person would see: the desktop, then the layers, through the current colour
// table or palette. Pixels as 8-bit R, G, B triples, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};
RgbImage compose_screen(const std::vector<Layer>& layers);
// The outline a window's move shows over everything: a ring four pixels wide inside `r`, in
// a grey of alternate black and white pixels (the SDL host shows the same over the desktop).
void draw_move_outline(RgbImage& image, const RECT& r);

}  // namespace win16::gdi
