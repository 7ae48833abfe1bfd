// Program entry, the two window classes, the main window and the About box.
#pragma once

#include <windows.h>

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
BOOL register_classes(HINSTANCE instance);
BOOL create_windows(HINSTANCE instance, int show);
WORD dlg_units_x(WORD n);
WORD dlg_units_y(WORD n);

extern "C" {
LRESULT CALLBACK WND_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
