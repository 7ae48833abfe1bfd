// A pop-up menu as the window manager shows it (the system menu and the pop-ups of menu
// bars): its items, their layout and drawing in the Windows 3.1 style, and the pop-up
// window that shows it without taking activation.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace win16::user {

struct PopupItem {
    std::string text;  // '&' marks the underlined letter; a tab parts off the shortcut
    WPARAM command = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

struct PopupMenu {
    std::vector<PopupItem> items;
    int selected = -1;
    int width = 0;  // the framed menu; the shadow lies outside it
};

constexpr int kPopupShadow = 2;       // the drop shadow on the right and at the bottom
constexpr int kPopupTextMargin = 12;  // room for the check mark on the left, and on the right

// An item's text and the shortcut after its tab.
struct ItemLabel {
    std::string text;
    std::string shortcut;
};
ItemLabel split_label(const std::string& text);

// The width of a line of menu text in the system font, '&' prefixes left out.
int menu_text_width(const std::string& text);

int popup_item_top(const PopupMenu& menu, std::size_t index);
int popup_height(const PopupMenu& menu);  // the framed menu, without the shadow
// The width that fits the items' texts in the system font.
int popup_width_for(const std::vector<PopupItem>& items);
// The item under a point of the pop-up (client coordinates); -1 off the items or on a separator.
int popup_item_at(const PopupMenu& menu, POINT client);
// The next item up (-1) or down (+1) from the selection, skipping separators and wrapping
// around; -1 when there is none.
int popup_step(const PopupMenu& menu, int direction);
// The item whose underlined letter is `vk`, or -1.
int popup_item_with_mnemonic(const PopupMenu& menu, WORD vk);

void paint_popup(HDC dc, const PopupMenu& menu);

// Creates and shows the pop-up window at a screen point, kept on the screen; it paints
// `menu` (which must outlive it) until destroyed.
HWND open_popup_window(const PopupMenu* menu, POINT at);
void repaint_popup_window(HWND popup);
void close_popup_window(HWND popup);

}  // namespace win16::user
