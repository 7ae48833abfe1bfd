// What the headless host and tests can see of the window manager.
#include "win16/inspect.h"

#include "user/cursor_shapes.h"
#include "user/wm_state.h"
#include "user/window.h"

namespace win16::inspect {

namespace {

using user::Window;

WindowInfo describe(const Window& w) {
    WindowInfo info;
    info.hwnd = w.hwnd;
    info.class_name = w.window_class ? w.window_class->name : std::string();
    info.title = w.title;
    info.style = w.style;
    info.id = user::is_child_style(w) ? w.menu.value : 0;
    info.parent = w.parent;
    info.owner = w.owner;
    info.visible = user::really_visible(w);
    info.minimized = w.placement == user::Placement::Minimized;
    info.active = user::wm_state().active == w.hwnd;
    info.enabled = !(w.style & WS_DISABLED);
    POINT o = user::window_origin_on_screen(w);
    info.outer = RECT{o.x, o.y, static_cast<std::int16_t>(o.x + user::width(w.rect)),
                      static_cast<std::int16_t>(o.y + user::height(w.rect))};
    info.client_w = user::width(w.client);
    info.client_h = user::height(w.client);
    info.surface = w.surface;
    return info;
}

}  // namespace

std::vector<WindowInfo> top_level_windows() {
    std::vector<WindowInfo> out;
    for (HWND h : user::z_order()) {
        if (const Window* w = user::find(h); w && !w->foreign) out.push_back(describe(*w));
    }
    return out;
}

std::vector<WindowInfo> children(HWND parent) {
    std::vector<WindowInfo> out;
    const Window* p = user::find(parent);
    if (!p) return out;
    for (HWND c : p->children) {
        if (const Window* w = user::find(c)) out.push_back(describe(*w));
    }
    return out;
}

std::optional<WindowInfo> window(HWND hwnd) {
    const Window* w = user::find(hwnd);
    if (!w) return std::nullopt;
    return describe(*w);
}

HWND focus() { return user::wm_state().focus; }
HWND capture() { return user::wm_state().capture; }

CursorInfo cursor() {
    const auto& c = user::wm_state().cursor;
    CursorInfo info;
    info.visible = c.show_count >= 0;
    info.pos = c.pos;
    info.shape = user::cursor_shape_name(c.current);
    return info;
}

void observe_deliveries(std::function<void(const Delivery&)> observer) { user::wm_state().observer = std::move(observer); }

}  // namespace win16::inspect
