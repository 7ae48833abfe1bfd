// The layout of a pop-up menu's items and the window that shows it: a top-level pop-up of
// the class Windows gives its menus, which never takes the activation from the window
// whose menu it is.
#include "user/menus/popup_menu.h"

#include <algorithm>
#include <map>

#include "user/menus/menu_objects.h"
#include "user/window.h"
#include "win16/display.h"
#include "win16/gdi.h"

namespace win16::user {

namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kShortcutGap = 16;  // between the text and a shortcut set flush right
constexpr int kMinimumWidth = 64;

// Painting aside, popup_item_top and popup_item_at both stack rows by this height, so positions
// and hit tests agree.
int row_height(const PopupItem& item) { return item.separator ? kSeparatorHeight : kItemHeight; }

// Each pop-up window and the menu it shows.
std::map<WORD, const PopupMenu*>& shown_menus() {
    // The map does not own the menus: each PopupMenu must stay alive at the same address until its
    // window is destroyed. Painting reads it afresh, so a changed selection needs only a repaint.
    static std::map<WORD, const PopupMenu*> shown;
    return shown;
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint run even when no menu is found, since they validate the
            // window; otherwise WM_PAINT would keep coming.
            HDC dc = BeginPaint(hwnd, &ps);
            auto it = shown_menus().find(hwnd.value);
            if (it != shown_menus().end()) paint_popup(dc, *it->second);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Dropped with the window, so a later window with the same handle value cannot find the
        // old menu.
        case WM_NCDESTROY: shown_menus().erase(hwnd.value); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

const char* popup_class() {
    // The static initialiser registers the class once, on the first call.
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = popup_proc;
        wc.lpszClassName = "#32768";  // the class of Windows' pop-up menus
        register_builtin_class(wc);
        return "#32768";
    }();
    return name;
}

int text_width(HDC dc, const std::string& text, UINT format) {
    if (text.empty() || !dc) return 0;
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures. Without DT_NOPREFIX the '&' marking a letter adds no width.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

}  // namespace

ItemLabel split_label(const std::string& text) {
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O".
    auto tab = text.find('\t');
    if (tab == std::string::npos) return ItemLabel{text, ""};
    return ItemLabel{text.substr(0, tab), text.substr(tab + 1)};
}

int menu_text_width(const std::string& text) {
    HDC dc = CreateCompatibleDC(HDC{});
    int width = text_width(dc, text, 0);
    DeleteDC(dc);
    return width;
}

int popup_item_top(const PopupMenu& menu, std::size_t index) {
    // Row 0 is the border. For an item, a separator and an item, index 2 starts at 1 + 18 + 8 =
    // 27, and popup_height gives 27 + 18 + 1 = 46.
    int y = 1;
    for (std::size_t i = 0; i < index && i < menu.items.size(); ++i) y += row_height(menu.items[i]);
    return y;
}

int popup_height(const PopupMenu& menu) { return popup_item_top(menu, menu.items.size()) + 1; }

int popup_width_for(const std::vector<PopupItem>& items) {
    HDC dc = CreateCompatibleDC(HDC{});
    int widest_text = 0;
    int widest_shortcut = 0;
    for (const PopupItem& item : items) {
        ItemLabel label = split_label(item.text);
        widest_text = std::max(widest_text, text_width(dc, label.text, 0));
        widest_shortcut = std::max(widest_shortcut, text_width(dc, label.shortcut, DT_NOPREFIX));
    }
    DeleteDC(dc);
    // The widest text and widest shortcut may come from different items, as shortcuts form their
    // own column. The gap counts only when some item has a shortcut.
    int width = 2 + 2 * kPopupTextMargin + widest_text + (widest_shortcut ? kShortcutGap + widest_shortcut : 0);
    return std::max(width, kMinimumWidth);
}

int popup_item_at(const PopupMenu& menu, POINT client) {
    if (client.x < 0 || client.x >= menu.width) return -1;
    int top = 1;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        int h = row_height(menu.items[i]);
        if (client.y >= top && client.y < top + h) return menu.items[i].separator ? -1 : static_cast<int>(i);
        top += h;
    }
    return -1;
}

int popup_step(const PopupMenu& menu, int direction) {
    int n = static_cast<int>(menu.items.size());
    // With nothing selected, going up starts from n so that the first step lands on n - 1; going
    // down starts from -1 and lands on 0.
    int i = menu.selected < 0 && direction < 0 ? n : menu.selected;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n before the second remainder keeps the index from going negative: with n = 3, up
        // from 0 gives (-1 + 3) % 3 = 2. Separators are skipped but disabled items are not, and an
        // empty menu gives -1.
        i = ((i + direction) % n + n) % n;
        if (!menu.items[static_cast<std::size_t>(i)].separator) return i;
    }
    return -1;
}

int popup_item_with_mnemonic(const PopupMenu& menu, WORD vk) {
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        // The first match wins, and vk must be upper case because mnemonic_of returns upper case.
        if (!menu.items[i].separator && mnemonic_of(menu.items[i].text) == vk) return static_cast<int>(i);
    }
    return -1;
}

HWND open_popup_window(const PopupMenu* menu, POINT at) {
    const auto& screen = display::mode();
    int cx = menu->width + kPopupShadow;
    int cy = popup_height(*menu) + kPopupShadow;
    // Shifts the pop-up back onto the screen: 200 wide at x = 500 on a 640 screen moves to 440.
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires, so an
    // oversized pop-up starts at 0.
    int x = std::clamp<int>(at.x, 0, std::max(0, screen.width - cx));
    int y = std::clamp<int>(at.y, 0, std::max(0, screen.height - cy));
    HWND popup = CreateWindow(popup_class(), "", WS_POPUP, x, y, cx, cy, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    if (!popup) return HWND{};
    // Recorded before the window is shown, so that the first WM_PAINT finds its menu.
    shown_menus()[popup.value] = menu;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(popup, SW_SHOWNA);
    UpdateWindow(popup);
    return popup;
}

void repaint_popup_window(HWND popup) {
    if (!popup) return;
    InvalidateRect(popup, nullptr, FALSE);
    // Paints at once instead of waiting for the message loop to reach WM_PAINT.
    UpdateWindow(popup);
}

void close_popup_window(HWND popup) {
    // The window may already be gone when tracking ends, hence the IsWindow test.
    if (popup && IsWindow(popup)) DestroyWindow(popup);
}

}  // namespace win16::user
