// A top-level window's pixels, and the desktop surface behind every window.
#pragma once

#include "gdi/pixels.h"

namespace win16::gdi {

class Surface {
public:
    PixelBuffer pixels;
};

// The desktop, at the display's size and format (made on first use, remade by configure).
Surface* desktop_surface();
void reset_desktop_surface();

}  // namespace win16::gdi
