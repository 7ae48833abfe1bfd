// What GDI offers the window manager: per-window surfaces in the display's own format and
// device contexts drawing onto them. Hosts read finished pixels through win16/presentation.h.
#pragma once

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

}  // namespace win16::gdi
