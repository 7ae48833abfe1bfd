// The values the main window computes once, when it is created, before the settings are read.
#pragma once

#include <windows.h>

void read_startup_values(HWND main_window);
