// The picture the strips bring in: a small landscape, drawn pixel by pixel.
#pragma once

#include <windows.h>

namespace strips {

// A device bitmap compatible with `dc`, `width` x `height`; the caller deletes it.
HBITMAP make_landscape(HDC dc, int width, int height);

}  // namespace strips
