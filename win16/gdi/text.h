// Painting a run of system-font text on a canvas.
#pragma once

#include "gdi/dc.h"

namespace win16::gdi {

// Draws `count` characters with the cell's top-left at device (x, y), in the DC's text
// colour, on its background colour when the mode is OPAQUE. `underline` is the index of a
// character to underline (a mnemonic), or -1.
void paint_text(const Dc& dc, Canvas canvas, int x, int y, const char* text, int count, int underline);

}  // namespace win16::gdi
