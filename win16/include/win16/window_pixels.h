// What a host shows of our windows: each top-level window's surface, to read through
// win16/presentation.h, and the whole screen composed as a person sees it.
#pragma once

#include "win16/presentation.h"
#include "win16/types.h"

namespace win16::user {

// A top-level window's finished pixels; null for a child window (it draws on its top-level
// window's), another program's window or a handle of no window.
const gdi::Surface* window_surface(HWND hwnd);

// The desktop, every visible top-level window bottom to top, and the outline of a move
// under way.
gdi::RgbImage screen_image();

}  // namespace win16::user
