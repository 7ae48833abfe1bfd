// Each top-level window keeps its pixels on a surface of its own outer size.
#include "user/window_manager.h"
#include "win16/window_surfaces.h"

namespace win16::user {

void attach_surface(Window& w) {
    if (is_child_style(w) || w.foreign || w.surface) return;
    w.surface = gdi::create_surface(width(w.rect), height(w.rect));
}

void fit_surface(Window& w) {
    if (!w.surface) return;
    if (gdi::surface_width(w.surface) == width(w.rect) && gdi::surface_height(w.surface) == height(w.rect)) return;
    gdi::resize_surface(w.surface, width(w.rect), height(w.rect));
}

void detach_surface(Window& w) {
    if (!w.surface) return;
    gdi::destroy_surface(w.surface);
    w.surface = nullptr;
}

}  // namespace win16::user
