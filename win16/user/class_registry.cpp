// Window classes: RegisterClass and the lookup by name that CreateWindow and the dialog
// manager's built-in classes share. Class names compare without regard to case, as in Windows.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "user/wm_state.h"
#include "user/window.h"

namespace win16::user {

namespace {

std::vector<std::unique_ptr<WindowClass>>& classes() {
    static std::vector<std::unique_ptr<WindowClass>> list;
    return list;
}

// Class names given as an atom (MAKEINTRESOURCE of the value RegisterClass returned).
const WindowClass* find_by_atom(WORD atom) {
    for (auto& c : classes()) {
        if (c->atom == atom) return c.get();
    }
    return nullptr;
}

ATOM add_class(const WNDCLASS& wc, bool builtin) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) return 0;
    if (IS_INTRESOURCE(wc.lpszClassName)) return 0;
    if (wc.lpszClassName[0] == '\0' || find_class(wc.lpszClassName)) return 0;
    static WORD next_atom = 0xC000;  // where Windows' string atoms begin
    auto c = std::make_unique<WindowClass>();
    c->atom = next_atom++;
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->window_extra = std::clamp(wc.cbWndExtra, 0, 0x7FFF);
    c->class_extra.assign(static_cast<std::size_t>(std::clamp(wc.cbClsExtra, 0, 0x7FFF)), 0);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menu_id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc.lpszMenuName));
        else
            c->menu_name = wc.lpszMenuName;
    }
    c->builtin = builtin;
    ATOM atom = c->atom;
    classes().push_back(std::move(c));
    return atom;
}

}  // namespace

bool same_text_ignoring_case(const std::string& a, LPCSTR b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

const WindowClass* find_class(LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) return find_by_atom(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
    for (auto& c : classes()) {
        if (same_text_ignoring_case(c->name, name)) return c.get();
    }
    return nullptr;
}

ATOM register_builtin_class(const WNDCLASS& wc) { return add_class(wc, true); }

void reset_classes() {
    auto& list = classes();
    // Built-in classes stay: their owners register them once, at first use.
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& c) { return !c->builtin; }), list.end());
}

}  // namespace win16::user

using namespace win16::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    return add_class(*wc, false);
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE) {
    const WindowClass* c = find_class(class_name);
    if (!c || c->builtin) return FALSE;
    for (HWND h : all_windows()) {
        if (Window* w = find(h); w && w->window_class == c) return FALSE;  // still in use
    }
    auto& list = classes();
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    return TRUE;
}
