// The non-client area in the Windows 3.1 style: its metrics (one place, shared by
// AdjustWindowRect, CreateWindow, hit-testing and painting), hit-testing and painting.
#pragma once

#include "user/window.h"

namespace win16::user {

constexpr int kBorderWidth = 1;     // WS_BORDER, and the line around a caption
constexpr int kFrameWidth = 4;      // WS_THICKFRAME and the modal dialog frame, outer line included
constexpr int kCaptionHeight = 19;  // the title bar with its line beneath
constexpr int kMenuBarHeight = 19;  // one row of menu items with its line beneath
constexpr int kBoxSize = 18;        // system-menu box and minimise box, square
constexpr int kIconSize = 32;
// A minimised window is its icon with the title strip under it, as wide as an icon slot:
// clicks on the title act on the icon, as in Win16.
constexpr int kIconSlotWidth = 76;
constexpr int kIconTitleHeight = 20;  // one line of the system font with a margin

// Where the icon lies in a minimised window of the given outer width: its client area.
RECT icon_area(int outer_width);

// Extended style bit that gives a window the modal dialog frame.
constexpr DWORD kExDlgModalFrame = 0x00000001;

struct FrameParts {
    int frame = 0;  // width of the frame on each side
    bool caption = false;
    bool menu_bar = false;
};

FrameParts frame_parts(DWORD style, DWORD ex_style, bool has_menu);
// The client rectangle, relative to the outer rectangle's top-left corner.
RECT client_area_for(const FrameParts& parts, int outer_width, int outer_height);
// Recomputes the window's client rectangle from its outer rectangle.
void update_client_area(Window& w);

// The caption bar and its boxes, relative to the outer rectangle (empty when absent).
RECT caption_rect(const Window& w);
RECT system_box_rect(const Window& w);
RECT minimize_box_rect(const Window& w);

// WM_NCHITTEST for a point in screen coordinates.
LRESULT hit_test(const Window& w, POINT screen);
// Draws frame, caption and boxes on the window's surface (top-level windows), or the icon
// of a minimised window.
void paint_nonclient(HWND hwnd);

}  // namespace win16::user
