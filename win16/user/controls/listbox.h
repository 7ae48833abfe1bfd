// The "listbox" class: one selection, sorted or in insertion order, item data, keyboard and
// mouse selection, and its own vertical scroll bar when the items do not fit.
#pragma once

#include "win16/user.h"

namespace win16::controls {

LRESULT CALLBACK listbox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win16::controls
