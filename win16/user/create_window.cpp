// CreateWindow: the record, its place among its siblings, and the creation messages in
// the Win16 order: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY.
#include <algorithm>

#include "user/delivery.h"
#include "user/nonclient.h"
#include "user/wm_state.h"
#include "user/window_manager.h"
#include "win16/display.h"

namespace win16::user {

namespace {

constexpr int kCascadeStep = 20;

bool is_default(int v) { return v == CW_USEDEFAULT; }

// Windows places default overlapped windows in a cascade from the top-left corner.
POINT default_position() {
    // The counter wraps after eight windows: n runs from 0 to 7, giving 20,20 up to 160,160, and
    // the ninth window is at 20,20 again.
    int n = wm_state().next_default_position++ % 8;
    return POINT{static_cast<std::int16_t>(kCascadeStep * (n + 1)), static_cast<std::int16_t>(kCascadeStep * (n + 1))};
}

// Window rectangles hold 16-bit values, so a sum out of range is pinned at the limit instead of
// wrapping: 32000 + 1000 becomes 32767, not -32536.
std::int16_t to16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

Hooks& hooks() {
    static Hooks h;
    return h;
}

}  // namespace win16::user

using namespace win16::user;

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    const WindowClass* cls = find_class(class_name);
    if (!cls) return HWND{};
    bool child = (style & WS_CHILD) != 0;
    // WS_CHILD wins when both style bits are set.
    bool popup = !child && (style & WS_POPUP) != 0;
    Window* parent_window = find(parent);
    if (parent && !parent_window) return HWND{};
    if (child && !parent_window) return HWND{};
    if (parent_window && parent_window->foreign) return HWND{};

    if (!child && !popup) style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows always have a caption

    const auto& screen = win16::display::mode();
    if (!child && !popup) {
        // A default x decides y as well, and a default cx decides cy, whatever the caller passed
        // for the second value. On a 640 by 480 screen the default size is 480 by 360.
        if (is_default(x)) {
            POINT p = default_position();
            x = p.x;
            y = p.y;
        }
        if (is_default(cx)) {
            cx = screen.width * 3 / 4;
            cy = screen.height * 3 / 4;
        }
    } else {
        if (is_default(x)) x = y = 0;
        if (is_default(cx)) cx = cy = 0;
    }
    // Reached when only the second value of a pair was the default; it must not be used as a real
    // coordinate.
    if (is_default(y)) y = 0;
    if (is_default(cy)) cy = 0;
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);

    Window* w = create_record(cls);
    HWND hwnd = w->hwnd;
    w->title = title ? title : "";
    // These two bits are held back so that the window does not count as shown while its creation
    // messages run; ShowWindow applies them at the end. The CREATESTRUCT still carries them.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    w->ex_style = ex_style;
    w->instance = instance;
    w->task = current_task();
    w->rect = RECT{to16(x), to16(y), to16(x + cx), to16(y + cy)};
    if (child) {
        w->parent = parent;
        w->menu = menu;  // the control id
        parent_window->children.push_back(hwnd);
    } else {
        // A popup or overlapped window given a parent is owned by that parent's top-level window.
        if (parent_window) w->owner = top_level_of(parent_window)->hwnd;
        w->menu = menu;
        // The class menu is a fallback for a caller that gave none, and the hook may be unset.
        if (!menu && hooks().load_class_menu) w->menu = hooks().load_class_menu(instance, *cls);
        z_insert_top(hwnd);
        z_raise(w);
    }
    update_client_area(*w);
    if (!child) attach_surface(*w);

    // Carries the resolved position and size, not the CW_USEDEFAULT values. It lives on this stack
    // frame, so a procedure may use the pointer only while handling the message.
    CREATESTRUCT cs{param, instance, menu, parent, cy, cx, y, x, static_cast<LONG>(style), title, class_name, ex_style};
    if (!deliver(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return HWND{};
    }
    // Any delivered message can run program code that destroys the window. The old pointer is then
    // invalid, so w is looked up again by handle after each delivery before it is used.
    if (!(w = find(hwnd))) return HWND{};
    // Goes in as the whole window rectangle, so a procedure that leaves it alone gets a client
    // area without a frame. If left moves from 100 to 104, client.left becomes 4.
    RECT calc = w->rect;
    deliver(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    if (!(w = find(hwnd))) return HWND{};
    // The procedure's answer is the client area, in the parent's coordinates.
    w->client = offset(calc, -w->rect.left, -w->rect.top);
    if (deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return HWND{};
    }
    if (!(w = find(hwnd))) return HWND{};
    w->created = true;
    deliver(hwnd, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(width(w->client)), static_cast<WORD>(height(w->client))));
    if (!(w = find(hwnd))) return HWND{};
    deliver(
        hwnd, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left), static_cast<WORD>(w->rect.top + w->client.top)));
    if (child && !(ex_style & WS_EX_NOPARENTNOTIFY)) {
        deliver(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd.value, menu.value));
    }
    if (!find(hwnd)) return HWND{};
    if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    if (style & WS_VISIBLE) ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    // ShowWindow delivers messages too, so the handle is checked one last time.
    return find(hwnd) ? hwnd : HWND{};
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                  HINSTANCE instance, void* param) {
    return CreateWindowEx(0, class_name, title, style, x, y, cx, cy, parent, menu, instance, param);
}
