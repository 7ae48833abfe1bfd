// Frame, caption and menu bar sizes from the window's style, and AdjustWindowRect on them.
#include <algorithm>

#include "user/nonclient.h"

namespace win16::user {

FrameParts frame_parts(DWORD style, DWORD ex_style, bool has_menu) {
    FrameParts p;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the dialog bit counts only without the
    // border bit; a plain caption window falls through to the one-pixel border.
    bool dialog_frame = (ex_style & kExDlgModalFrame) != 0 || (style & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME;
    if (dialog_frame || (style & WS_THICKFRAME))
        p.frame = kFrameWidth;
    else if (style & WS_BORDER)
        p.frame = kBorderWidth;
    p.caption = (style & WS_CAPTION) == WS_CAPTION;
    // Child windows get no menu bar, as Windows uses their menu parameter for a control ID.
    p.menu_bar = has_menu && !(style & WS_CHILD);
    return p;
}

RECT client_area_for(const FrameParts& parts, int outer_width, int outer_height) {
    int top = parts.frame + (parts.caption ? kCaptionHeight : 0) + (parts.menu_bar ? kMenuBarHeight : 0);
    int left = parts.frame;
    // Keeps a window narrower than its frame from getting a negative client width: 6 wide with a
    // frame of 4 gives left and right both 4.
    int right = std::max(left, outer_width - parts.frame);
    int bottom = std::max(top, outer_height - parts.frame);
    return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
                static_cast<std::int16_t>(bottom)};
}

RECT icon_area(int outer_width) {
    // In a slot 76 wide the icon runs from 22 to 54.
    const int left = std::max(0, (outer_width - kIconSize) / 2);
    return RECT{static_cast<std::int16_t>(left), 0, static_cast<std::int16_t>(left + kIconSize), kIconSize};
}

void update_client_area(Window& w) {
    if (w.placement == Placement::Minimized) {
        w.client = icon_area(width(w.rect));
        return;
    }
    w.client = client_area_for(frame_parts(w.style, w.ex_style, static_cast<bool>(w.menu)), width(w.rect),
                               height(w.rect));
}

}  // namespace win16::user

using namespace win16::user;

// Reverses client_area_for: with a thick frame and a caption but no menu, a client of 0, 0, 200,
// 100 becomes -4, -23, 204, 104.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL has_menu) {
    if (!rect) return;
    FrameParts p = frame_parts(style, 0, has_menu != FALSE);
    int top = p.frame + (p.caption ? kCaptionHeight : 0) + (p.menu_bar ? kMenuBarHeight : 0);
    rect->left = static_cast<std::int16_t>(rect->left - p.frame);
    rect->right = static_cast<std::int16_t>(rect->right + p.frame);
    rect->top = static_cast<std::int16_t>(rect->top - top);
    rect->bottom = static_cast<std::int16_t>(rect->bottom + p.frame);
}
