// Draws the system menu pop-up in the Windows 3.1 style: white, a black frame, the chosen
// item in the highlight colour, disabled items in grey.
#include "user/nonclient_draw.h"
#include "user/system_menu.h"
#include "win16/user.h"

namespace win16::user {

namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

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
        if (static_cast<int>(i) == selected) fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        y += kItemHeight;
    }
}

}  // namespace win16::user
