// Making bitmap objects of a given size and format.
#pragma once

#include <optional>

#include "gdi/objects.h"

namespace win16::gdi {

// The largest bitmap we make: 16-bit coordinates, and at most 64 M pixels so a hostile size
// cannot exhaust memory.
constexpr int kMaxBitmapSide = 32767;
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

// A zeroed (black) bitmap, or 0 when the size is out of range or memory runs out.
HBITMAP make_bitmap(int width, int height, PixelFormat format, Fill fill = Fill::Black);
// The pixels of a bitmap just made, to fill it in.
PixelBuffer* bitmap_pixels(HBITMAP bitmap);

}  // namespace win16::gdi
