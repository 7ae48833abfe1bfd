// The Wallpaper button: the photo blanking would start with, written as vmr.bmp into the
// Windows directory and made the desktop wallpaper.
#pragma once

#include <windows.h>

// The mouse captured by `hwnd` and the wait cursor shown; the cursor shown before is kept
// in saved_cursor.
void wait_cursor_on(HWND hwnd);
// The kept cursor back and the capture released.
void wait_cursor_off();

// The whole command, with the wait cursor from start to end. vmr.bmp and the wallpaper
// change only when the new file was written whole: it is written beside vmr.bmp under a
// temporary name and renamed over it, and a failure leaves both as they were.
void wallpaper_command();
