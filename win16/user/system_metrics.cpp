// GetSystemMetrics from the same constants the window manager draws with.
#include "user/nonclient.h"
#include "win16/display.h"

using namespace win16::user;

// Screen sizes are read from the current display mode at each call; the other metrics are fixed.
int GetSystemMetrics(int index) {
    const auto& screen = win16::display::mode();
    switch (index) {
        case SM_CXSCREEN: return screen.width;
        case SM_CYSCREEN: return screen.height;
        case SM_CYCAPTION: return kCaptionHeight + kBorderWidth;
        case SM_CXBORDER:
        case SM_CYBORDER: return kBorderWidth;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
        case SM_CXFRAME:
        // draw_frame draws its coloured band only in frames at least this wide.
        case SM_CYFRAME: return kFrameWidth;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return kIconSize;
        // Counts the line under the bar, which draw_menu_bar draws in the last row.
        case SM_CYMENU: return kMenuBarHeight;
        case SM_CXSIZE:
        case SM_CYSIZE: return kBoxSize;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 8;
        // An index not listed gives 0.
        default: return 0;
    }
}
