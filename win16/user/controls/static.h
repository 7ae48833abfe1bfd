// The "static" class: text left, centred or right, icons, and plain rectangles.
#pragma once

#include "win16/user.h"

namespace win16::controls {

LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win16::controls
