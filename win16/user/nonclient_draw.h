// Small drawing helpers of the window manager, on GDI's own functions.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16::user {

void fill(HDC dc, const RECT& r, COLORREF color);
void outline(HDC dc, const RECT& r, COLORREF color);  // one pixel wide, inside r

}  // namespace win16::user
