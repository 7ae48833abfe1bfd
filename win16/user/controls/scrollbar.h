// The "scrollbar" class as the program uses it: a pair of arrows. A click on an arrow sends
// the parent a line up or line down (repeated while held), then an end of scroll.
#pragma once

#include "win16/user.h"

namespace win16::controls {

LRESULT CALLBACK scrollbar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win16::controls
