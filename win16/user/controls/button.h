// The "button" class: push buttons, default push buttons, check boxes, radio buttons and
// group boxes, with the automatic kinds marking themselves before they notify the parent.
#pragma once

#include "win16/user.h"

namespace win16::controls {

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win16::controls
