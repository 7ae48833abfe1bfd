// The settings dialog: the modeless dialog that fills the main window's client area.
#pragma once

#include <windows.h>

// Marks the display-mode and colour radio buttons from display_mode and color_mode; a
// value outside its range shows the first button of its group. The fields stay as they are.
void check_display_radios(HWND dialog);

extern "C" BOOL CALLBACK SETTINGS_BOX(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
