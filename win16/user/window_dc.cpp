// Device contexts of windows on GDI's surfaces: GetDC, GetWindowDC, ReleaseDC, BeginPaint
// and EndPaint. A child window draws on its top-level window's surface at its offset,
// clipped to its own client area and to every parent's.
#include "win16/window_surfaces.h"

#include "user/delivery.h"
#include "user/window_manager.h"

namespace win16::user {

namespace {

RECT surface_bounds(const Window& top) {
    return RECT{0, 0, static_cast<std::int16_t>(gdi::surface_width(top.surface)),
                static_cast<std::int16_t>(gdi::surface_height(top.surface))};
}

// The clip every DC of `w` shares: the client areas of its parents on the surface.
RECT parents_clip(const Window& w, const Window& top) {
    RECT clip = surface_bounds(top);
    const Window* p = is_child_style(w) ? find(w.parent) : nullptr;
    while (p) {
        // A minimised window with a class icon shows the icon alone, as in Windows: none of
        // its children is drawn over it.
        if (p->placement == Placement::Minimized && p->window_class && p->window_class->icon) return RECT{0, 0, 0, 0};
        POINT o = window_origin_on_surface(*p);
        RECT client = offset(p->client, o.x, o.y);
        intersect(clip, client, &clip);
        p = is_child_style(*p) ? find(p->parent) : nullptr;
    }
    return clip;
}

std::optional<gdi::DcTarget> client_target(Window& w, const RECT* client_part) {
    Window* top = top_level_of(&w);
    if (!top || !top->surface) return std::nullopt;
    POINT o = window_origin_on_surface(w);
    gdi::DcTarget t;
    t.surface = top->surface;
    t.origin = POINT{static_cast<std::int16_t>(o.x + w.client.left), static_cast<std::int16_t>(o.y + w.client.top)};
    RECT client = offset(w.client, o.x, o.y);
    RECT clip = parents_clip(w, *top);
    intersect(clip, client, &clip);
    if (client_part) intersect(clip, offset(*client_part, t.origin.x, t.origin.y), &clip);
    t.clip = clip;
    return t;
}

// Drawing of a parent that clips its children cannot be kept off them here (a DC clips to
// one rectangle), so the children it may have drawn over are repainted after it.
void repaint_children_under(HWND hwnd, const RECT& client_part) {
    Window* w = find(hwnd);
    if (!w || !(w->style & WS_CLIPCHILDREN)) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        if (intersect(cw->rect, client_part, nullptr)) invalidate_all(*cw);
    }
}

RECT whole_client(const Window& w) {
    return RECT{0, 0, static_cast<std::int16_t>(width(w.client)), static_cast<std::int16_t>(height(w.client))};
}

}  // namespace

HDC open_window_frame_dc(Window& w) {
    Window* top = top_level_of(&w);
    if (!top || !top->surface) return HDC{};
    POINT o = window_origin_on_surface(w);
    gdi::DcTarget t;
    t.surface = top->surface;
    t.origin = o;
    RECT clip = parents_clip(w, *top);
    intersect(
        clip,
        RECT{o.x, o.y, static_cast<std::int16_t>(o.x + width(w.rect)), static_cast<std::int16_t>(o.y + height(w.rect))},
        &clip);
    t.clip = clip;
    return gdi::open_window_dc(w.hwnd, t);
}

}  // namespace win16::user

using namespace win16::user;

HDC GetDC(HWND hwnd) {
    if (!hwnd) return win16::gdi::open_screen_dc();
    Window* w = find(hwnd);
    if (!w) return HDC{};
    auto target = client_target(*w, nullptr);
    if (!target) return HDC{};
    return win16::gdi::open_window_dc(hwnd, *target);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return win16::gdi::open_screen_dc();
    Window* w = find(hwnd);
    return w ? open_window_frame_dc(*w) : HDC{};
}

int ReleaseDC(HWND hwnd, HDC dc) {
    if (win16::gdi::close_window_dc(hwnd, dc)) {
        if (Window* w = find(hwnd)) repaint_children_under(hwnd, whole_client(*w));
        return 1;
    }
    return win16::gdi::close_screen_dc(dc) ? 1 : 0;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = find(hwnd);
    if (!w || !paint) return HDC{};
    *paint = PAINTSTRUCT{};
    UpdateArea area = w->update;
    w->update = UpdateArea{};  // BeginPaint validates what it hands over
    if (area.frame) {
        deliver(hwnd, WM_NCPAINT, 1, 0, false);
        if (!(w = find(hwnd))) return HDC{};
    }
    RECT part = area.pending ? area.rect : RECT{0, 0, 0, 0};
    auto target = client_target(*w, &part);
    if (!target) return HDC{};
    HDC dc = win16::gdi::open_window_dc(hwnd, *target);
    paint->hdc = dc;
    paint->rcPaint = part;
    paint->fErase = FALSE;
    if (area.erase && dc) {
        // fErase tells the program to erase when WM_ERASEBKGND left it undone.
        LRESULT erased = deliver(hwnd, WM_ERASEBKGND, dc.value, 0, false);
        paint->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return;
    if (win16::gdi::close_window_dc(hwnd, paint->hdc)) repaint_children_under(hwnd, paint->rcPaint);
}
