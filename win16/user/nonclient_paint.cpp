// Draws the non-client area in the Windows 3.1 style: a black frame line, the grey band of
// a thick or modal frame, the caption (active blue, inactive white) with its title
// centred, the system-menu box with its bar and the minimise box with its arrow; and the
// icon of a minimised window with its title under it.
#include "user/nonclient.h"
#include "user/nonclient_draw.h"
#include "user/window_manager.h"
#include "win16/gdi.h"
#include "win16/user.h"
#include "win16/window_surfaces.h"

namespace win16::user {

HDC open_window_frame_dc(Window& w);

namespace {

void draw_frame(HDC dc, const Window& w, const FrameParts& parts) {
    int cx = width(w.rect);
    int cy = height(w.rect);
    if (parts.frame == 0) return;
    outline(dc, RECT{0, 0, static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)},
            GetSysColor(COLOR_WINDOWFRAME));
    if (parts.frame < kFrameWidth) return;
    COLORREF band = GetSysColor(w.nc_active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    for (int i = 1; i < parts.frame - 1; ++i)
        outline(dc,
                RECT{static_cast<std::int16_t>(i), static_cast<std::int16_t>(i), static_cast<std::int16_t>(cx - i),
                     static_cast<std::int16_t>(cy - i)},
                band);
    int i = parts.frame - 1;
    outline(dc,
            RECT{static_cast<std::int16_t>(i), static_cast<std::int16_t>(i), static_cast<std::int16_t>(cx - i),
                 static_cast<std::int16_t>(cy - i)},
            GetSysColor(COLOR_WINDOWFRAME));
}

void draw_system_box(HDC dc, const RECT& box) {
    fill(dc, box, GetSysColor(COLOR_BTNFACE));
    // The line that parts the box from the title.
    fill(dc, RECT{static_cast<std::int16_t>(box.right - 1), box.top, box.right, box.bottom},
         GetSysColor(COLOR_WINDOWFRAME));
    int mid = (box.top + box.bottom) / 2;
    RECT bar{static_cast<std::int16_t>(box.left + 3), static_cast<std::int16_t>(mid - 2),
             static_cast<std::int16_t>(box.right - 4), static_cast<std::int16_t>(mid + 1)};
    fill(dc, offset(bar, 1, 1), GetSysColor(COLOR_BTNSHADOW));
    fill(dc, bar, RGB(255, 255, 255));
    outline(dc, bar, GetSysColor(COLOR_WINDOWFRAME));
}

void draw_minimize_box(HDC dc, const RECT& box, bool pressed) {
    fill(dc, box, GetSysColor(COLOR_BTNFACE));
    fill(dc, RECT{box.left, box.top, static_cast<std::int16_t>(box.left + 1), box.bottom},
         GetSysColor(COLOR_WINDOWFRAME));
    // Raised: white on the top and left, grey shadow on the bottom and right. Pressed: the
    // shadow on the top and left, and the arrow a pixel lower and to the right.
    const COLORREF light = GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(pressed ? COLOR_BTNFACE : COLOR_BTNSHADOW);
    fill(dc, RECT{static_cast<std::int16_t>(box.left + 1), box.top, box.right, static_cast<std::int16_t>(box.top + 1)},
         light);
    fill(dc,
         RECT{static_cast<std::int16_t>(box.left + 1), box.top, static_cast<std::int16_t>(box.left + 2), box.bottom},
         light);
    fill(
        dc,
        RECT{static_cast<std::int16_t>(box.left + 1), static_cast<std::int16_t>(box.bottom - 1), box.right, box.bottom},
        dark);
    fill(dc, RECT{static_cast<std::int16_t>(box.right - 1), box.top, box.right, box.bottom}, dark);
    // The arrow pointing down, seven pixels wide.
    const int shift = pressed ? 1 : 0;
    int cx = (box.left + box.right) / 2 + shift;
    int top = (box.top + box.bottom) / 2 - 2 + shift;
    for (int row = 0; row < 4; ++row) {
        fill(dc,
             RECT{static_cast<std::int16_t>(cx - 3 + row), static_cast<std::int16_t>(top + row),
                  static_cast<std::int16_t>(cx + 4 - row), static_cast<std::int16_t>(top + row + 1)},
             GetSysColor(COLOR_BTNTEXT));
    }
}

void draw_caption(HDC dc, const Window& w) {
    RECT caption = caption_rect(w);
    if (is_empty(caption)) return;
    COLORREF back = GetSysColor(w.nc_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF text = GetSysColor(w.nc_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    fill(dc, caption, back);
    // The line beneath the caption.
    fill(dc, RECT{caption.left, caption.bottom, caption.right, static_cast<std::int16_t>(caption.bottom + 1)},
         GetSysColor(COLOR_WINDOWFRAME));
    RECT title_area = caption;
    RECT sys = system_box_rect(w);
    RECT min = minimize_box_rect(w);
    if (!is_empty(sys)) title_area.left = sys.right;
    if (!is_empty(min)) title_area.right = min.left;
    draw_line_of_text(dc, title_area, w.title, text, DT_CENTER | DT_NOPREFIX);
    if (!is_empty(sys)) draw_system_box(dc, sys);
    if (!is_empty(min)) draw_minimize_box(dc, min, w.minimize_box_down);
}

void draw_menu_bar(HDC dc, const Window& w, const FrameParts& parts) {
    if (!parts.menu_bar) return;
    int top = parts.frame + (parts.caption ? kCaptionHeight : 0);
    RECT bar{static_cast<std::int16_t>(parts.frame), static_cast<std::int16_t>(top),
             static_cast<std::int16_t>(width(w.rect) - parts.frame),
             static_cast<std::int16_t>(top + kMenuBarHeight - 1)};
    if (hooks().paint_menu_bar) {
        hooks().paint_menu_bar(w.hwnd, dc, bar);
    } else {
        fill(dc, bar, GetSysColor(COLOR_MENU));
    }
    fill(dc, RECT{bar.left, bar.bottom, bar.right, static_cast<std::int16_t>(bar.bottom + 1)},
         GetSysColor(COLOR_WINDOWFRAME));
}

// A class icon that cannot be drawn here is shown as a plain framed tile.
void draw_default_icon(HDC dc, const RECT& r) {
    fill(dc, r, GetSysColor(COLOR_WINDOW));
    outline(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    fill(dc,
         RECT{static_cast<std::int16_t>(r.left + 1), static_cast<std::int16_t>(r.top + 1),
              static_cast<std::int16_t>(r.right - 1), static_cast<std::int16_t>(r.top + 7)},
         GetSysColor(COLOR_ACTIVECAPTION));
}

// The desktop's colour beside and under the icon, and the title centred under it, cut at
// the strip's ends.
void draw_icon_title(HDC dc, const Window& w) {
    const RECT icon = w.client;
    const auto cx = static_cast<std::int16_t>(width(w.rect));
    const auto cy = static_cast<std::int16_t>(height(w.rect));
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    fill(dc, RECT{0, 0, icon.left, icon.bottom}, desktop);
    fill(dc, RECT{icon.right, 0, cx, icon.bottom}, desktop);
    const RECT strip{0, icon.bottom, cx, cy};
    fill(dc, strip, desktop);
    RECT text = strip;
    text.left = static_cast<std::int16_t>(text.left + 2);
    text.right = static_cast<std::int16_t>(text.right - 2);
    // A title too long for the strip shows its beginning.
    const int text_width = LOWORD(GetTextExtent(dc, w.title.c_str(), static_cast<int>(w.title.size())));
    const UINT align = text_width > width(text) ? DT_LEFT : DT_CENTER;
    draw_line_of_text(dc, text, w.title, GetSysColor(COLOR_WINDOWTEXT), align | DT_NOPREFIX);
}

// The title always; a window whose class has no icon paints the icon itself in WM_PAINT,
// as in Win16.
void draw_icon(HDC dc, const Window& w) {
    draw_icon_title(dc, w);
    HICON icon = w.window_class ? w.window_class->icon : HICON{};
    if (!icon) return;
    fill(dc, w.client, GetSysColor(COLOR_BACKGROUND));
    if (DrawIcon(dc, w.client.left, w.client.top, icon)) return;
    draw_default_icon(dc, w.client);
}

}  // namespace

void paint_nonclient(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->foreign || !really_visible(*w)) return;
    HDC dc = open_window_frame_dc(*w);
    if (!dc) return;
    if (w->placement == Placement::Minimized) {
        draw_icon(dc, *w);
    } else {
        FrameParts parts = frame_parts(w->style, w->ex_style, static_cast<bool>(w->menu));
        draw_frame(dc, *w, parts);
        draw_caption(dc, *w);
        draw_menu_bar(dc, *w, parts);
    }
    gdi::close_window_dc(hwnd, dc);
}

}  // namespace win16::user
