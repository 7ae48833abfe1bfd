// The menu bar in the Windows 3.1 style: white, its titles in black from the left with the
// underlined letters, greyed titles in grey, the title being tracked in the highlight colours.
#include "user/menus/menu_bar.h"

#include "user/menus/menu_objects.h"
#include "user/menus/menu_tracking.h"
#include "user/menus/popup_menu.h"
#include "user/nonclient.h"
#include "user/nonclient_draw.h"
#include "win16/gdi.h"

namespace win16::user {

namespace {

constexpr int kTitlePadding = 8;  // on each side of a title's text

// Makes the narrowing to 16 bits explicit, which brace-initialising a RECT or POINT from int
// arithmetic needs.
std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

RECT menu_bar_rect(const Window& w) {
    FrameParts parts = frame_parts(w.style, w.ex_style, static_cast<bool>(w.menu));
    // The empty rectangle makes menu_bar_titles return no titles, so hit tests on a minimised
    // window give -1.
    if (!parts.menu_bar || w.placement == Placement::Minimized) return RECT{0, 0, 0, 0};
    int top = parts.frame + (parts.caption ? kCaptionHeight : 0);
    return RECT{s16(parts.frame), s16(top), s16(width(w.rect) - parts.frame), s16(top + kMenuBarHeight - 1)};
}

std::vector<RECT> menu_bar_titles(const Window& w) {
    std::vector<RECT> titles;
    const Menu* menu = find_menu_object(w.menu);
    RECT bar = menu_bar_rect(w);
    if (!menu || is_empty(bar)) return titles;
    int x = bar.left;
    for (const MenuEntry& entry : menu->items) {
        // Titles lie edge to edge: a text 30 wide takes 30 + 2 * 8 = 46, and the next title starts
        // 46 further right. Entry i of the result belongs to menu item i, which hit testing and
        // painting rely on.
        int cx = menu_text_width(entry.text) + 2 * kTitlePadding;
        titles.push_back(RECT{s16(x), bar.top, s16(x + cx), bar.bottom});
        x += cx;
    }
    return titles;
}

int menu_bar_title_at(const Window& w, POINT screen) {
    POINT o = window_origin_on_screen(w);
    // The title rectangles are in outer window coordinates, so the point is made relative to the
    // window's origin first.
    POINT p{s16(screen.x - o.x), s16(screen.y - o.y)};
    std::vector<RECT> titles = menu_bar_titles(w);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (contains(titles[i], p)) return static_cast<int>(i);
    }
    return -1;
}

void paint_menu_bar(HWND hwnd, HDC dc, const RECT& bar) {
    // Filled before the menu is looked up, so the bar has its background even when no menu is
    // found.
    fill(dc, bar, GetSysColor(COLOR_MENU));
    Window* w = find(hwnd);
    const Menu* menu = w ? find_menu_object(w->menu) : nullptr;
    if (!menu) return;
    std::vector<RECT> titles = menu_bar_titles(*w);
    // This is -1 when the window's bar is not being tracked, which matches no index below.
    int selected = tracked_title(hwnd);
    for (std::size_t i = 0; i < titles.size() && i < menu->items.size(); ++i) {
        const MenuEntry& entry = menu->items[i];
        bool chosen = static_cast<int>(i) == selected;
        if (chosen) fill(dc, titles[i], GetSysColor(COLOR_HIGHLIGHT));
        // Grey is tested before the highlight, so a greyed title that is being tracked keeps grey
        // text on the highlight background.
        COLORREF color = (entry.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                         : chosen                                  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                   : GetSysColor(COLOR_MENUTEXT);
        draw_line_of_text(dc, titles[i], entry.text, color, DT_CENTER);
    }
}

}  // namespace win16::user
