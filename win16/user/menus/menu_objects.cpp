// LoadMenu builds menu objects from a module's compiled menu; DestroyMenu takes a menu and
// its pop-ups away again; the item functions read and change one item, found by command
// (searching the pop-ups too, as Windows does) or by position.
#include "user/menus/menu_objects.h"

#include <cctype>

#include "base/handle_table.h"
#include "user/nonclient.h"
#include "win16/resources.h"
#include "win16/runtime.h"
#include "win16/user.h"

namespace win16::user {

namespace {

constexpr WORD kFirstMenuHandle = 0x0100;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;

// Never destroyed: windows may still give their menus back while statics are torn down.
HandleTable<Menu>& menu_table() {
    static auto* table = new HandleTable<Menu>(kFirstMenuHandle);
    return *table;
}

HMENU build_menu(std::span<const MenuItemResource> items) {
    Menu menu;
    for (const MenuItemResource& item : items) {
        MenuEntry entry;
        entry.flags = item.flags;
        if (!item.text && !(item.flags & MF_POPUP)) entry.flags |= MF_SEPARATOR;
        if (item.text) entry.text = item.text;
        if (entry.flags & MF_POPUP) {
            entry.popup = build_menu(item.popup);
        } else if (!(entry.flags & MF_SEPARATOR)) {
            entry.id = item.id;
        }
        menu.items.push_back(std::move(entry));
    }
    return HMENU(menu_table().add(std::move(menu)));
}

// The item an id names, looked for by command through the pop-ups, or by position.
MenuEntry* find_item(HMENU menu, UINT item, UINT how) {
    Menu* m = find_menu_object(menu);
    if (!m) return nullptr;
    if (how & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (MenuEntry& entry : m->items) {
        if (entry.flags & MF_POPUP) {
            if (MenuEntry* inner = find_item(entry.popup, item, how)) return inner;
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
            return &entry;
        }
    }
    return nullptr;
}

// Sets the item's `bits` as `how` gives them; the bits as they were, or -1 without the item.
BOOL change_flags(HMENU menu, UINT item, UINT how, UINT bits) {
    MenuEntry* entry = find_item(menu, item, how);
    if (!entry) return -1;
    UINT previous = entry->flags & bits;
    entry->flags = (entry->flags & ~bits) | (how & bits);
    return static_cast<BOOL>(previous);
}

}  // namespace

Menu* find_menu_object(HMENU menu) { return menu ? menu_table().find(menu.value) : nullptr; }

WORD mnemonic_of(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace win16::user

using namespace win16::user;

std::size_t win16::live_menus() { return menu_table().size(); }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    const MenuResource* resource = win16::find_menu(instance, name);
    return resource ? build_menu(resource->items) : HMENU{};
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = find_menu_object(menu);
    if (!m) return FALSE;
    std::vector<MenuEntry> items = std::move(m->items);
    menu_table().erase(menu.value);
    for (const MenuEntry& entry : items) {
        if (entry.flags & MF_POPUP) DestroyMenu(entry.popup);
    }
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = find_menu_object(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return HMENU{};
    const MenuEntry& entry = m->items[static_cast<std::size_t>(position)];
    return (entry.flags & MF_POPUP) ? entry.popup : HMENU{};
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = find_menu_object(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = find_menu_object(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuEntry& entry = m->items[static_cast<std::size_t>(position)];
    return (entry.flags & MF_POPUP) ? static_cast<UINT>(-1) : entry.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT how) {
    MenuEntry* entry = find_item(menu, item, how);
    if (!entry) return static_cast<UINT>(-1);
    UINT state = entry->flags & ~MF_BYPOSITION;
    // A pop-up tells its number of items in the high byte.
    if (entry->flags & MF_POPUP) state |= static_cast<UINT>(GetMenuItemCount(entry->popup) << 8);
    return state;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT how) { return change_flags(menu, item, how, kStateBits); }

BOOL CheckMenuItem(HMENU menu, UINT item, UINT how) { return change_flags(menu, item, how, MF_CHECKED); }

void DrawMenuBar(HWND hwnd) {
    if (GetMenu(hwnd)) paint_nonclient(hwnd);
}
