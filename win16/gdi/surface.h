// A top-level window's pixels, and the desktop surface behind every window.
#pragma once

#include <array>
#include <cstdint>

#include "gdi/changes.h"
#include "gdi/pixels.h"

namespace win16::gdi {

class Surface {
public:
    PixelBuffer pixels;

    // Drawing notes what it wrote (surface pixels, clipped to the surface), for the host
    // that shows the surface. The notes are the host's to take, even through a const
    // surface: they say what was shown, not what the surface holds.
    void note_changed(const IRect& r) const { changes.add(intersect(r, bounds()), bounds()); }
    void note_all_changed() const { changes.mark_whole(); }
    IRect bounds() const { return IRect{0, 0, pixels.width, pixels.height}; }

    mutable ChangeList changes;
    // The colour of each index value when the host last took the changes: a colour table
    // or palette that shows any of them otherwise changes every pixel of an index surface.
    mutable std::array<std::uint32_t, 256> colors_taken{};
    mutable bool colors_known = false;
};

// The desktop, at the display's size and format (made on first use, remade by configure).
Surface* desktop_surface();
void reset_desktop_surface();

}  // namespace win16::gdi
