// The system menu: a pop-up the window manager draws itself (Restore, Move, Minimize,
// Close) and runs in a modal loop with the mouse (the pop-up holds the capture) and the
// keys (arrows, Enter, Esc, the underlined letters). The chosen command is posted to the
// window as WM_SYSCOMMAND, as the menus of Windows do.
#include <memory>
#include <vector>

#include "user/modal_loop.h"
#include "user/nonclient.h"
#include "user/nonclient_draw.h"
#include "user/system_menu.h"
#include "user/tracking.h"
#include "user/window_manager.h"
#include "win16/display.h"
#include "win16/gdi.h"

namespace win16::user {

namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kMenuWidth = 144;

struct Tracking {
    HWND owner;
    HWND popup;
    std::vector<SystemMenuItem> items;
    int selected = -1;
    bool done = false;
    WPARAM chosen = 0;
    bool waiting_for_first_release = false;  // opened by a press on the system box
};

Tracking* tracking = nullptr;

int item_top(const std::vector<SystemMenuItem>& items, std::size_t index) {
    int y = 1;
    for (std::size_t i = 0; i < index; ++i) y += items[i].command == 0 ? kSeparatorHeight : kItemHeight;
    return y;
}

int menu_height(const std::vector<SystemMenuItem>& items) { return item_top(items, items.size()) + 1; }

int item_at(const Tracking& t, POINT client) {
    if (client.x < 0 || client.x >= kMenuWidth) return -1;
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        int top = item_top(t.items, i);
        int h = t.items[i].command == 0 ? kSeparatorHeight : kItemHeight;
        if (client.y >= top && client.y < top + h) return t.items[i].command == 0 ? -1 : static_cast<int>(i);
    }
    return -1;
}

void repaint_popup() {
    if (tracking) InvalidateRect(tracking->popup, nullptr, FALSE), UpdateWindow(tracking->popup);
}

void select(int index) {
    if (!tracking || tracking->selected == index) return;
    tracking->selected = index;
    repaint_popup();
}

// Up and down skip separators and wrap around, as in Windows menus.
void step_selection(int direction) {
    Tracking& t = *tracking;
    int n = static_cast<int>(t.items.size());
    int i = t.selected;
    for (int tries = 0; tries < n; ++tries) {
        i = (i + direction + n) % n;
        if (t.items[i].command != 0) {
            select(i);
            return;
        }
    }
}

void choose(int index) {
    Tracking& t = *tracking;
    if (index < 0 || !t.items[index].enabled) return;
    t.chosen = t.items[index].command;
    t.done = true;
}

void cancel() { tracking->done = true; }

bool on_key(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return true;
    switch (msg.wParam) {
        case VK_UP: step_selection(-1); break;
        case VK_DOWN: step_selection(1); break;
        case VK_RETURN: choose(tracking->selected); break;
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10: cancel(); break;
        default:
            for (std::size_t i = 0; i < tracking->items.size(); ++i) {
                if (tracking->items[i].mnemonic == msg.wParam) choose(static_cast<int>(i));
            }
            break;
    }
    return true;
}

bool on_mouse(const MSG& msg) {
    Tracking& t = *tracking;
    Window* popup = find(t.popup);
    if (!popup) return true;
    POINT origin = client_origin_on_screen(*popup);
    POINT client{static_cast<std::int16_t>(msg.pt.x - origin.x), static_cast<std::int16_t>(msg.pt.y - origin.y)};
    bool inside = contains(popup->client, client);
    int item = item_at(t, client);
    switch (msg.message) {
        case WM_MOUSEMOVE:
            if (inside) select(item);
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            t.waiting_for_first_release = false;
            if (!inside) cancel();
            else select(item);
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (t.waiting_for_first_release && !inside) {
                // The release that follows the press on the system box keeps the menu open.
                t.waiting_for_first_release = false;
                return true;
            }
            t.waiting_for_first_release = false;
            if (inside) choose(item);
            return true;
        default:
            return true;
    }
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (tracking && tracking->popup == hwnd) paint_system_menu(dc, tracking->items, tracking->selected, kMenuWidth);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

const char* popup_class() {
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = popup_proc;
        wc.lpszClassName = "#32768";  // the class of Windows' pop-up menus
        register_builtin_class(wc);
        return "#32768";
    }();
    return name;
}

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

std::vector<SystemMenuItem> system_menu_items(const Window& w) {
    bool minimized = w.placement == Placement::Minimized;
    bool can_close = !(w.window_class && (w.window_class->style & CS_NOCLOSE));
    return {
        {"&Restore", SC_RESTORE, minimized, 'R'},
        {"&Move", SC_MOVE, true, 'M'},
        {"Mi&nimize", SC_MINIMIZE, !minimized && (w.style & WS_MINIMIZEBOX) != 0, 'N'},
        {"", 0, false, 0},
        {"&Close\tAlt+F4", SC_CLOSE, can_close, 'C'},
    };
}

HWND system_menu_popup() { return tracking ? tracking->popup : HWND{}; }

void track_system_menu(HWND hwnd, StartedBy how) {
    Window* w = find(hwnd);
    if (!w || tracking || is_child_style(*w)) return;
    Tracking t;
    t.owner = hwnd;
    t.items = system_menu_items(*w);
    t.waiting_for_first_release = how == StartedBy::Mouse;
    int menu_h = menu_height(t.items);
    POINT at = popup_position(*w, menu_h);
    t.popup = CreateWindow(popup_class(), "", WS_POPUP, at.x, at.y, kMenuWidth, menu_h, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    if (!t.popup) return;
    tracking = &t;
    if (how == StartedBy::Keyboard) step_selection(1);
    ShowWindow(t.popup, SW_SHOWNA);
    UpdateWindow(t.popup);
    HWND previous_capture = SetCapture(t.popup);
    (void)previous_capture;

    ModalLoop loop;
    loop.finished = [&t] { return t.done || !IsWindow(t.owner) || !IsWindow(t.popup); };
    loop.filter = [](MSG& msg) {
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return on_key(msg);
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) return on_mouse(msg);
        if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP) return true;
        return false;
    };
    run_modal_loop(loop);

    tracking = nullptr;
    if (GetCapture() == t.popup) ReleaseCapture();
    DestroyWindow(t.popup);
    if (t.chosen && IsWindow(t.owner)) PostMessage(t.owner, WM_SYSCOMMAND, t.chosen, 0);
}

}  // namespace win16::user
