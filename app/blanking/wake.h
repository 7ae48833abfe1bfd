// Which input on the full-screen window ends the display, and the wake step that ends it.
#pragma once

#include <windows.h>

// A key pressed on the full-screen window: F1 starts the grace second again and never
// wakes; any other key wakes once the grace is over, or at once when input stopped a photo.
void key_rule(HWND hwnd, WPARAM key);

// A mouse move or left or right button press: wakes once the grace is over.
void mouse_rule(HWND hwnd);
