// The system menu: a pop-up the window manager makes itself (Restore, Move, Minimize,
// Close) and runs as menus run, with the mouse and the keys (arrows, Enter, Esc, the
// underlined letters). The chosen command is posted to the window as WM_SYSCOMMAND, as
// the menus of Windows do.
#include "user/menus/menu_tracking.h"
#include "user/nonclient.h"
#include "user/system_menu.h"
#include "user/tracking.h"
#include "win16/display.h"

namespace win16::user {

namespace {

constexpr int kMenuWidth = 144;

POINT popup_position(const Window& w, int menu_h) {
    POINT o = window_origin_on_screen(w);
    const auto& screen = display::mode();
    int x = o.x;
    int y = o.y + height(w.rect);
    if (w.placement == Placement::Normal) {
        RECT box = system_box_rect(w);
        x = o.x + box.left;
        y = o.y + box.bottom + 1;
    }
    if (y + menu_h > screen.height) y = o.y - menu_h;  // no room below (an icon): above instead
    if (x + kMenuWidth > screen.width) x = screen.width - kMenuWidth;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

}  // namespace

std::vector<PopupItem> system_menu_items(const Window& w) {
    bool minimized = w.placement == Placement::Minimized;
    bool can_close = !(w.window_class && (w.window_class->style & CS_NOCLOSE));
    return {
        {"&Restore", SC_RESTORE, false, minimized, false},
        {"&Move", SC_MOVE, false, true, false},
        {"Mi&nimize", SC_MINIMIZE, false, !minimized && (w.style & WS_MINIMIZEBOX) != 0, false},
        {"", 0, true, false, false},
        {"&Close\tAlt+F4", SC_CLOSE, false, can_close, false},
    };
}

void track_system_menu(HWND hwnd, StartedBy how) {
    Window* w = find(hwnd);
    if (!w || is_child_style(*w)) return;
    PopupRequest request;
    request.items = system_menu_items(*w);
    request.width = kMenuWidth;
    request.command_message = WM_SYSCOMMAND;
    request.at = popup_position(*w, popup_height(PopupMenu{request.items, -1, kMenuWidth}));
    request.icon_clicked = how == StartedBy::Mouse && w->placement == Placement::Minimized;
    track_popup(hwnd, std::move(request), how);
}

}  // namespace win16::user
