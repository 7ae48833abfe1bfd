// The pieces of a Windows 3.1 vertical scroll bar: arrow buttons, track and thumb.
#pragma once

#include "win16/gdi.h"

namespace win16::controls {

constexpr int kScrollWidth = 16;

void paint_arrow(HDC dc, const RECT& box, bool up, bool pressed, bool enabled);
void paint_track(HDC dc, const RECT& track);
void paint_thumb(HDC dc, const RECT& thumb);

}  // namespace win16::controls
