// Draws the system menu pop-up in the Windows 3.1 style: white, a black frame, the chosen
// item in the highlight colour, disabled items in grey.
#include <string>

#include "user/nonclient_draw.h"
#include "win16/gdi.h"
#include "user/system_menu.h"
#include "win16/user.h"

namespace win16::user {

namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kTextMargin = 12;

std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

void paint_system_menu(HDC dc, const std::vector<SystemMenuItem>& items, int selected, int menu_width) {
    int total = 2;
    for (const auto& item : items) total += item.command == 0 ? kSeparatorHeight : kItemHeight;
    RECT all{0, 0, s16(menu_width), s16(total)};
    fill(dc, all, GetSysColor(COLOR_MENU));
    outline(dc, all, GetSysColor(COLOR_WINDOWFRAME));
    int y = 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SystemMenuItem& item = items[i];
        if (item.command == 0) {
            fill(dc, RECT{1, s16(y + kSeparatorHeight / 2), s16(menu_width - 1), s16(y + kSeparatorHeight / 2 + 1)},
                 GetSysColor(COLOR_MENUTEXT));
            y += kSeparatorHeight;
            continue;
        }
        RECT row{1, s16(y), s16(menu_width - 1), s16(y + kItemHeight)};
        bool chosen = static_cast<int>(i) == selected;
        if (chosen) fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF color = !item.enabled ? GetSysColor(COLOR_GRAYTEXT)
                         : chosen     ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : GetSysColor(COLOR_MENUTEXT);
        // The shortcut after the tab is set flush right, as Windows menus show it.
        std::string text = item.text;
        std::string shortcut;
        if (auto tab = text.find('\t'); tab != std::string::npos) {
            shortcut = text.substr(tab + 1);
            text.resize(tab);
        }
        RECT label{s16(row.left + kTextMargin), row.top, s16(row.right - kTextMargin), row.bottom};
        draw_line_of_text(dc, label, text, color, DT_LEFT);
        draw_line_of_text(dc, label, shortcut, color, DT_RIGHT | DT_NOPREFIX);
        y += kItemHeight;
    }
}

}  // namespace win16::user
