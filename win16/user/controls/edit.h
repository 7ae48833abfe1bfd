// The "edit" class, single line: typing, caret, selection, Backspace, Delete, Home, End,
// a text limit, and the password style that shows a mask character for each one typed.
#pragma once

#include "win16/user.h"

namespace win16::controls {

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win16::controls
