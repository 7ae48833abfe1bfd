// The modal password set-up dialog: a new password and the two switches that say when it
// is asked for.
#pragma once

#include <windows.h>

// Runs PASSWORD_CONTROL owned by the main window, through a procedure instance freed after.
void run_password_control();

extern "C" BOOL CALLBACK PASSWORD_CONTROL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
