// What GDI offers the window manager and the hosts: per-window surfaces in the display's
// own format, device contexts drawing onto them, and the screen composed for a screenshot.
#pragma once

#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::gdi {

// Pixels of one top-level window, kept in the display's own format.
class Surface;

Surface* create_surface(int width, int height);
void destroy_surface(Surface* surface);
// Keeps the pixels that still fit; new area is black.
void resize_surface(Surface* surface, int width, int height);
int surface_width(const Surface* surface);
int surface_height(const Surface* surface);

// Where a device context draws: its (0,0) lies at `origin` on the surface, and nothing is
// drawn outside `clip` (surface coordinates, right and bottom excluded).
struct DcTarget {
    Surface* surface = nullptr;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
};

// A window's device context (GetDC, BeginPaint): counted like every DC.
HDC open_window_dc(HWND hwnd, const DcTarget& target);
// Closes a DC opened by open_window_dc for that window; false for any other DC.
bool close_window_dc(HWND hwnd, HDC dc);
// The screen's device context (GetDC(NULL)): draws on the desktop surface.
HDC open_screen_dc();
bool close_screen_dc(HDC dc);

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
