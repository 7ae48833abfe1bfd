// The full-screen window that covers the screen while blanking.
#pragma once

#include <windows.h>

// Creates the hidden full-screen window (owned by the main window, exactly as large as the
// screen) into hwnd_full. 0 when it cannot be made.
BOOL create_full_screen_window(HINSTANCE instance);

extern "C" LRESULT CALLBACK FULL_SCREEN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
