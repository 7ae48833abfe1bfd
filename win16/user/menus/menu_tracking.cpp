// The menu loop. The window whose menu it is keeps the activation and holds the capture;
// every keyboard and mouse message goes to the menu until an item is chosen (its command
// is posted to the window) or the menu is dismissed. A bar title is selected, then its
// pop-up opened (WM_INITMENUPOPUP first, so the program can set its items' states).
#include "user/menus/menu_tracking.h"

#include <cctype>

#include "user/menus/menu_bar.h"
#include "user/menus/menu_objects.h"
#include "user/modal_loop.h"
#include "user/nonclient.h"
#include "user/window.h"
#include "win16/kernel.h"
#include "win16/user.h"

namespace win16::user {

namespace {

struct Tracker {
    HWND owner;
    HMENU bar;  // null for a pop-up on its own
    int title = -1;
    PopupMenu popup;
    HWND popup_window;
    UINT command_message = WM_COMMAND;
    bool button_down = false;
    bool done = false;
    WPARAM chosen = 0;
    DWORD second_click_until = 0;  // a click on the icon before then restores it
    bool icon_clicked = false;
};

Tracker* active = nullptr;

std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }

bool has_bar(const Tracker& t) { return static_cast<bool>(t.bar); }

const MenuEntry* title_entry(const Tracker& t, int index) {
    const Menu* menu = find_menu_object(t.bar);
    if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->items.size()) return nullptr;
    return &menu->items[static_cast<std::size_t>(index)];
}

int title_count(const Tracker& t) {
    const Menu* menu = find_menu_object(t.bar);
    return menu ? static_cast<int>(menu->items.size()) : 0;
}

bool disabled(UINT flags) { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }

std::vector<PopupItem> items_of(HMENU menu) {
    std::vector<PopupItem> items;
    const Menu* m = find_menu_object(menu);
    if (!m) return items;
    for (const MenuEntry& entry : m->items) {
        PopupItem item;
        item.text = entry.text;
        item.command = entry.id;
        item.separator = (entry.flags & MF_SEPARATOR) != 0;
        // A pop-up within a pop-up is listed but does not open.
        item.enabled = !disabled(entry.flags) && !(entry.flags & MF_POPUP);
        item.checked = (entry.flags & MF_CHECKED) != 0;
        items.push_back(std::move(item));
    }
    return items;
}

void finish(Tracker& t, WPARAM command) {
    t.chosen = command;
    t.done = true;
}

void close_popup(Tracker& t) {
    close_popup_window(t.popup_window);
    t.popup_window = HWND{};
    t.popup = PopupMenu{};
}

// Selects a bar title; with `open` its pop-up opens too, with the first item selected
// when `first` (the keyboard's way) or none (the mouse's).
void select_title(Tracker& t, int index, bool open, bool first) {
    close_popup(t);
    t.title = index;
    paint_nonclient(t.owner);
    const MenuEntry* entry = title_entry(t, index);
    if (!open || !entry || !(entry->flags & MF_POPUP)) return;
    SendMessage(t.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(entry->popup.value), MAKELPARAM(index, FALSE));
    // The program may have changed the menu, or gone, meanwhile.
    Window* w = find(t.owner);
    entry = title_entry(t, index);
    if (!w || t.done || !entry || !(entry->flags & MF_POPUP)) return;
    t.popup.items = items_of(entry->popup);
    if (t.popup.items.empty()) return;
    t.popup.width = popup_width_for(t.popup.items);
    t.popup.selected = first ? popup_step(t.popup, 1) : -1;
    std::vector<RECT> titles = menu_bar_titles(*w);
    POINT origin = window_origin_on_screen(*w);
    int x = origin.x + titles[static_cast<std::size_t>(index)].left;
    int y = origin.y + menu_bar_rect(*w).bottom + 1;  // under the line beneath the bar
    t.popup_window = open_popup_window(&t.popup, POINT{s16(x), s16(y)});
}

// A title chosen by a key: its pop-up opens, or a command on the bar itself is carried out.
void choose_title(Tracker& t, int index) {
    const MenuEntry* entry = title_entry(t, index);
    if (!entry) return;
    if (entry->flags & MF_POPUP) {
        select_title(t, index, true, true);
        return;
    }
    select_title(t, index, false, false);
    if ((entry = title_entry(t, index)) && !disabled(entry->flags)) finish(t, entry->id);
}

void select_item(Tracker& t, int index) {
    if (!t.popup_window || t.popup.selected == index) return;
    t.popup.selected = index;
    repaint_popup_window(t.popup_window);
}

void choose_item(Tracker& t, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= t.popup.items.size()) return;
    const PopupItem& item = t.popup.items[static_cast<std::size_t>(index)];
    if (!item.separator && item.enabled) finish(t, item.command);
}

int title_with_mnemonic(const Tracker& t, WORD vk) {
    for (int i = 0; i < title_count(t); ++i) {
        if (mnemonic_of(title_entry(t, i)->text) == vk) return i;
    }
    return -1;
}

bool is_letter_or_digit(WORD vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

void on_letter(Tracker& t, WORD vk) {
    if (t.popup_window) {
        int item = popup_item_with_mnemonic(t.popup, vk);
        if (item < 0) return MessageBeep(0);
        select_item(t, item);
        choose_item(t, item);
    } else if (has_bar(t)) {
        int title = title_with_mnemonic(t, vk);
        if (title < 0) return MessageBeep(0);
        choose_title(t, title);
    }
}

void on_key(Tracker& t, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
    const auto vk = static_cast<WORD>(msg.wParam);
    const bool open = static_cast<bool>(t.popup_window);
    switch (vk) {
        case VK_MENU:
            // Alt held down repeats; only a new press leaves the menu.
            if (static_cast<DWORD>(msg.lParam) & (1u << 30)) return;
            return finish(t, 0);
        case VK_F10: return finish(t, 0);
        case VK_ESCAPE:
            // Out of the pop-up back to its title on the bar, then out of the menu.
            if (open && has_bar(t)) return close_popup(t);
            return finish(t, 0);
        case VK_LEFT:
        case VK_RIGHT: {
            int n = title_count(t);
            if (n == 0) return;
            int next = ((t.title + (vk == VK_LEFT ? -1 : 1)) % n + n) % n;
            return select_title(t, next, open, true);
        }
        case VK_UP:
        case VK_DOWN:
            if (open) return select_item(t, popup_step(t.popup, vk == VK_UP ? -1 : 1));
            if (vk == VK_DOWN && has_bar(t)) choose_title(t, t.title);
            return;
        case VK_RETURN:
            if (open) return choose_item(t, t.popup.selected);
            if (has_bar(t)) choose_title(t, t.title);
            return;
        default:
            if (is_letter_or_digit(vk)) on_letter(t, vk);
            return;
    }
}

bool second_click_on_icon(const Tracker& t, const MSG& msg) {
    if (!t.icon_clicked || (msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONDBLCLK)) return false;
    if (msg.message == WM_LBUTTONDOWN && static_cast<std::int32_t>(GetTickCount() - t.second_click_until) > 0) {
        return false;
    }
    Window* w = find(t.owner);
    if (!w || w->placement != Placement::Minimized) return false;
    const POINT o = window_origin_on_screen(*w);
    return msg.pt.x >= o.x && msg.pt.y >= o.y && msg.pt.x < o.x + width(w->rect) && msg.pt.y < o.y + height(w->rect);
}

void on_mouse(Tracker& t, const MSG& msg) {
    const POINT pt = msg.pt;
    bool in_popup = false;
    int item = -1;
    if (Window* popup = find(t.popup_window)) {
        POINT o = window_origin_on_screen(*popup);
        POINT c{s16(pt.x - o.x), s16(pt.y - o.y)};
        in_popup = c.x >= 0 && c.y >= 0 && c.x < t.popup.width && c.y < popup_height(t.popup);
        if (in_popup) item = popup_item_at(t.popup, c);
    }
    int title = -1;
    if (Window* w = has_bar(t) ? find(t.owner) : nullptr) title = menu_bar_title_at(*w, pt);
    switch (msg.message) {
        case WM_MOUSEMOVE:
            if (in_popup) {
                select_item(t, item);
            } else if (title >= 0 && title != t.title && (t.popup_window || t.button_down)) {
                select_title(t, title, true, false);
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            t.button_down = true;
            if (in_popup) return select_item(t, item);
            if (second_click_on_icon(t, msg)) return finish(t, SC_RESTORE);
            // A second click on the open title closes the menu, as does a click elsewhere.
            if (title >= 0 && !(title == t.title && t.popup_window)) return select_title(t, title, true, false);
            return finish(t, 0);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            t.button_down = false;
            if (in_popup) return choose_item(t, item);
            // A command on the bar itself is carried out where the button comes up on it.
            if (title >= 0 && title == t.title && !t.popup_window) {
                if (const MenuEntry* entry = title_entry(t, title);
                    entry && !(entry->flags & MF_POPUP) && !disabled(entry->flags))
                    finish(t, entry->id);
            }
            return;
        default: return;
    }
}

void run(Tracker& t) {
    active = &t;
    SetCapture(t.owner);
    // Another window taking the activation (the program showed one) ends the menu too.
    const bool owner_active = GetActiveWindow() == t.owner;
    ModalLoop loop;
    loop.finished = [&t, owner_active] {
        return t.done || !IsWindow(t.owner) || (!has_bar(t) && !IsWindow(t.popup_window)) ||
               (owner_active && GetActiveWindow() != t.owner);
    };
    loop.filter = [&t](MSG& msg) {
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            on_key(t, msg);
            return true;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            on_mouse(t, msg);
            return true;
        }
        return msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP;
    };
    run_modal_loop(loop);
    close_popup(t);
    active = nullptr;
    if (GetCapture() == t.owner) ReleaseCapture();
    if (!IsWindow(t.owner)) return;
    if (has_bar(t)) paint_nonclient(t.owner);  // no title selected any more
    if (t.chosen) PostMessage(t.owner, t.command_message, t.chosen, 0);
}

// The window's menu bar, when it has one with titles to track.
HMENU bar_of(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || is_child_style(*w) || w->placement == Placement::Minimized) return HMENU{};
    const Menu* menu = find_menu_object(w->menu);
    return menu && !menu->items.empty() ? w->menu : HMENU{};
}

// Starts tracking a bar: false when the window has none (or a menu is already running).
bool begin_bar(Tracker& t, HWND hwnd) {
    t.owner = hwnd;
    t.bar = bar_of(hwnd);
    if (!t.bar || active) return false;
    SendMessage(hwnd, WM_INITMENU, static_cast<WPARAM>(t.bar.value), 0);
    t.bar = bar_of(hwnd);
    return static_cast<bool>(t.bar);
}

}  // namespace

bool track_menu_bar_keys(HWND hwnd, WORD letter) {
    if (!bar_of(hwnd)) return false;
    Tracker t;
    if (!begin_bar(t, hwnd)) return true;
    active = &t;
    if (letter == 0) {
        select_title(t, 0, false, false);
    } else {
        int title = title_with_mnemonic(t, static_cast<WORD>(std::toupper(letter & 0xFF)));
        if (title < 0) {
            active = nullptr;
            MessageBeep(0);
            return true;
        }
        choose_title(t, title);
    }
    run(t);
    return true;
}

bool track_menu_bar_mouse(HWND hwnd, POINT screen) {
    Window* w = find(hwnd);
    if (!w || !bar_of(hwnd)) return false;
    int title = menu_bar_title_at(*w, screen);
    if (title < 0) return true;
    Tracker t;
    if (!begin_bar(t, hwnd)) return true;
    active = &t;
    t.button_down = true;
    select_title(t, title, true, false);
    run(t);
    return true;
}

void track_popup(HWND owner, PopupRequest request, StartedBy how) {
    if (active || !IsWindow(owner)) return;
    Tracker t;
    t.owner = owner;
    t.command_message = request.command_message;
    t.popup.items = std::move(request.items);
    t.popup.width = request.width;
    t.button_down = how == StartedBy::Mouse && !request.icon_clicked;
    t.icon_clicked = request.icon_clicked;
    if (request.icon_clicked) t.second_click_until = GetTickCount() + GetDoubleClickTime();
    if (how == StartedBy::Keyboard) t.popup.selected = popup_step(t.popup, 1);
    t.popup_window = open_popup_window(&t.popup, request.at);
    if (!t.popup_window) return;
    run(t);
}

int tracked_title(HWND hwnd) { return active && active->owner == hwnd && has_bar(*active) ? active->title : -1; }

HWND tracked_popup_window() { return active ? active->popup_window : HWND{}; }

}  // namespace win16::user
