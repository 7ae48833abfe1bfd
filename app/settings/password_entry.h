// The system-modal password entry dialog: one try per opening, outcome in password_ok.
#pragma once

#include <windows.h>

extern "C" BOOL CALLBACK PASSWORD_ENTRY(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
