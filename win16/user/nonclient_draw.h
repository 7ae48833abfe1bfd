// Small drawing helpers of the window manager, on GDI's own functions.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16::user {

void fill(HDC dc, const RECT& r, COLORREF color);
void outline(HDC dc, const RECT& r, COLORREF color);  // one pixel wide, inside r
// One line of text in the DC's font (the system font), on a transparent background.
// `format` takes DrawText's alignment flags; it is always a single line, vertically centred.
void draw_line_of_text(HDC dc, const RECT& r, const std::string& text, COLORREF color, UINT format);

}  // namespace win16::user
