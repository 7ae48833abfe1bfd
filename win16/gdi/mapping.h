// Mapping modes: logical to device coordinates of a DC. MM_TEXT is the identity; the
// metric and English modes use a logical inch of 96 pixels with y growing upwards.
#pragma once

#include "gdi/dc.h"

namespace win16::gdi {

void to_device(const Dc& dc, int& x, int& y);
void to_logical(const Dc& dc, int& x, int& y);
// A logical rectangle as device pixels, left/top before right/bottom.
IRect device_rect(const Dc& dc, int left, int top, int right, int bottom);

}  // namespace win16::gdi
