// Draws a pop-up menu in the Windows 3.1 style: white, a black frame with a grey drop
// shadow, the selected item in the highlight colours, disabled items in grey, separators
// as a line, a check mark in the left margin and shortcuts flush right.
#include "user/menus/popup_menu.h"
#include "user/nonclient_draw.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

namespace {

std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }

void draw_check_mark(HDC dc, int left, int middle, COLORREF color) {
    // A tick two pixels thick: down three steps, then up five.
    for (int i = 0; i < 3; ++i)
        fill(dc, RECT{s16(left + i), s16(middle - 1 + i), s16(left + i + 1), s16(middle + 1 + i)}, color);
    for (int i = 0; i < 5; ++i)
        fill(dc, RECT{s16(left + 3 + i), s16(middle + 1 - i), s16(left + 4 + i), s16(middle + 3 - i)}, color);
}

void draw_shadow(HDC dc, const RECT& framed) {
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF behind = GetSysColor(COLOR_WINDOW);
    // The shadow starts a shadow's width in; the corners it leaves are the plain window colour.
    fill(dc, RECT{framed.right, framed.top, s16(framed.right + kPopupShadow), s16(framed.top + kPopupShadow)}, behind);
    fill(dc, RECT{framed.left, framed.bottom, s16(framed.left + kPopupShadow), s16(framed.bottom + kPopupShadow)},
         behind);
    fill(dc,
         RECT{framed.right, s16(framed.top + kPopupShadow), s16(framed.right + kPopupShadow),
              s16(framed.bottom + kPopupShadow)},
         shadow);
    fill(dc, RECT{s16(framed.left + kPopupShadow), framed.bottom, framed.right, s16(framed.bottom + kPopupShadow)},
         shadow);
}

}  // namespace

void paint_popup(HDC dc, const PopupMenu& menu) {
    RECT all{0, 0, s16(menu.width), s16(popup_height(menu))};
    fill(dc, all, GetSysColor(COLOR_MENU));
    outline(dc, all, GetSysColor(COLOR_WINDOWFRAME));
    draw_shadow(dc, all);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const PopupItem& item = menu.items[i];
        int y = popup_item_top(menu, i);
        int next = popup_item_top(menu, i + 1);
        if (item.separator) {
            int mid = (y + next) / 2;
            fill(dc, RECT{1, s16(mid), s16(menu.width - 1), s16(mid + 1)}, GetSysColor(COLOR_MENUTEXT));
            continue;
        }
        RECT row{1, s16(y), s16(menu.width - 1), s16(next)};
        bool chosen = static_cast<int>(i) == menu.selected;
        if (chosen) fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF color = !item.enabled ? GetSysColor(COLOR_GRAYTEXT)
                         : chosen      ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_MENUTEXT);
        if (item.checked) draw_check_mark(dc, row.left + 2, (row.top + row.bottom) / 2 - 1, color);
        ItemLabel label = split_label(item.text);
        RECT area{s16(row.left + kPopupTextMargin), row.top, s16(row.right - kPopupTextMargin), row.bottom};
        draw_line_of_text(dc, area, label.text, color, DT_LEFT);
        draw_line_of_text(dc, area, label.shortcut, color, DT_RIGHT | DT_NOPREFIX);
    }
}

}  // namespace win16::user
