// Where a point lies on a window: WM_NCHITTEST's answer and the rectangles of the caption
// and its boxes, from the same metrics the frame is drawn with.
#include "user/nonclient.h"

namespace win16::user {

namespace {

RECT outer_local(const Window& w) {
    return RECT{0, 0, static_cast<std::int16_t>(width(w.rect)), static_cast<std::int16_t>(height(w.rect))};
}

FrameParts parts_of(const Window& w) { return frame_parts(w.style, w.ex_style, static_cast<bool>(w.menu)); }

}  // namespace

RECT caption_rect(const Window& w) {
    FrameParts p = parts_of(w);
    if (!p.caption || w.placement == Placement::Minimized) return RECT{0, 0, 0, 0};
    RECT r = outer_local(w);
    // The caption's line beneath it is part of its height, not of the clickable bar.
    return RECT{static_cast<std::int16_t>(p.frame), static_cast<std::int16_t>(p.frame),
                static_cast<std::int16_t>(r.right - p.frame), static_cast<std::int16_t>(p.frame + kCaptionHeight - 1)};
}

RECT system_box_rect(const Window& w) {
    RECT c = caption_rect(w);
    if (is_empty(c) || !(w.style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
    return RECT{c.left, c.top, static_cast<std::int16_t>(c.left + kBoxSize), c.bottom};
}

RECT minimize_box_rect(const Window& w) {
    RECT c = caption_rect(w);
    if (is_empty(c) || !(w.style & WS_MINIMIZEBOX)) return RECT{0, 0, 0, 0};
    return RECT{static_cast<std::int16_t>(c.right - kBoxSize), c.top, c.right, c.bottom};
}

LRESULT hit_test(const Window& w, POINT screen) {
    POINT o = window_origin_on_screen(w);
    POINT p{static_cast<std::int16_t>(screen.x - o.x), static_cast<std::int16_t>(screen.y - o.y)};
    if (!contains(outer_local(w), p)) return HTNOWHERE;
    // A minimised window is all icon: it is dragged and double-clicked like a caption.
    if (w.placement == Placement::Minimized) return HTCAPTION;
    if (contains(w.client, p)) return HTCLIENT;
    if (contains(system_box_rect(w), p)) return HTSYSMENU;
    if (contains(minimize_box_rect(w), p)) return HTMINBUTTON;
    if (contains(caption_rect(w), p)) return HTCAPTION;
    FrameParts parts = parts_of(w);
    if (parts.menu_bar) {
        int top = parts.frame + (parts.caption ? kCaptionHeight : 0);
        RECT bar{static_cast<std::int16_t>(parts.frame), static_cast<std::int16_t>(top),
                 static_cast<std::int16_t>(width(w.rect) - parts.frame),
                 static_cast<std::int16_t>(top + kMenuBarHeight)};
        if (contains(bar, p)) return HTMENU;
    }
    return HTBORDER;
}

}  // namespace win16::user
