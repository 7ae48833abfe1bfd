// Compiled resources of a module, as the resource compiler emits them from a script, and the
// lookup by name or integer id behind LoadMenu, DialogBox, CreateDialog, LoadIcon, LoadBitmap.
#pragma once

#include <cstddef>
#include <span>

#include "win16/types.h"

// A resource is named by a text, compared without regard to case as Windows does, or by an
// integer id (MAKEINTRESOURCE).
struct ResourceName {
    const char* text;  // null when the resource has an integer id
    WORD id;
};

// One item of a menu or pop-up. flags holds the Win16 MF_ values (MF_POPUP, MF_SEPARATOR,
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBREAK, MF_MENUBARBREAK, MF_HELP).
struct MenuItemResource {
    const char* text;  // null for a separator
    WORD id;           // 0 for pop-ups and separators
    WORD flags;
    std::span<const MenuItemResource> popup;  // the pop-up's items when MF_POPUP is set
};

struct MenuResource {
    ResourceName name;
    std::span<const MenuItemResource> items;  // the menu bar, left to right
};

// One control of a dialog template, in dialog units. Statements such as LTEXT or ICON are
// already resolved to their class and full style.
struct DialogControlResource {
    std::int16_t id;         // -1 for a control that nothing addresses
    const char* class_name;  // "button", "static", "edit", "listbox", "scrollbar" or a custom class
    DWORD style;             // WS_CHILD | WS_VISIBLE and the control's own bits
    std::int16_t x;
    std::int16_t y;
    std::int16_t cx;
    std::int16_t cy;
    const char* text;  // "" when none; for an icon control, the icon's name
};

struct DialogResource {
    ResourceName name;
    DWORD style;
    std::int16_t x;
    std::int16_t y;
    std::int16_t cx;
    std::int16_t cy;
    const char* caption;                              // "" when none
    const char* menu_name;                            // null when the dialog has no menu
    const char* class_name;                           // null for the dialog manager's own class
    const char* font_name;                            // null for the system font
    WORD font_size;                                   // points, 0 without a font
    std::span<const DialogControlResource> controls;  // template order, which is tab order
};

// An icon image as a device-independent bitmap: colour bits and the AND mask, rows bottom-up,
// each row padded to a multiple of 4 bytes. A set mask bit marks a transparent pixel.
struct IconResource {
    ResourceName name;
    WORD width;
    WORD height;
    WORD bits_per_pixel;
    std::span<const RGBQUAD> colors;
    std::span<const BYTE> color_bits;
    std::span<const BYTE> mask_bits;
};

// A bitmap as a packed DIB: BITMAPINFOHEADER, colour table, bits (as a .BMP file after its
// 14-byte file header).
struct BitmapResource {
    ResourceName name;
    std::span<const BYTE> dib;
};

struct ResourceTable {
    std::span<const MenuResource> menus;
    std::span<const DialogResource> dialogs;
    std::span<const IconResource> icons;
    std::span<const BitmapResource> bitmaps;
};

namespace win16 {

// The resources of an instance: a table registered for it, else the loaded program's own
// table when the instance is the program's. A missing table or resource gives nullptr.
// `name` is a text or MAKEINTRESOURCE(id); a text "#123" names id 123, as in Windows.
const MenuResource* find_menu(HINSTANCE instance, LPCSTR name);
const DialogResource* find_dialog(HINSTANCE instance, LPCSTR name);
const IconResource* find_icon(HINSTANCE instance, LPCSTR name);
const BitmapResource* find_bitmap(HINSTANCE instance, LPCSTR name);

// Gives an instance its resources (a test's table, or a module's); nullptr takes them away.
void register_resources(HINSTANCE instance, const ResourceTable* table);
const ResourceTable* resources_of(HINSTANCE instance);

}  // namespace win16
