// Entering and leaving the full-screen photo display.
#pragma once

#include <windows.h>

// Shows the full-screen window, hides the cursor and puts up the first photo. It tests
// nothing itself: the idle watch calls it only when blanking is due, Blank Now always. A
// full-screen window that was closed is made again first; when that fails, nothing changes.
void start_blanking();

// Undoes start_blanking: the display's colours back, cursor shown, focus back, window hidden;
// the idle time counts from now.
void end_blanking();
