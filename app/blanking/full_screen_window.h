// The full-screen window that covers the screen while blanking.
#pragma once

#include <windows.h>

extern "C" LRESULT CALLBACK FULL_SCREEN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
