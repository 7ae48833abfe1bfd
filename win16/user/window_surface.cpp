// Each top-level window keeps its pixels on a surface of its own outer size.
#include <vector>

#include "user/window_manager.h"
#include "win16/inspect.h"
#include "win16/window_pixels.h"
#include "win16/window_surfaces.h"

namespace win16::user {

// Gives each top-level window a pixel surface as large as its outer rectangle, and stacks the
// surfaces into a picture of the screen. Child windows and foreign ones get none. The pointer in
// the Window record tells whether a surface exists, so attaching twice or detaching twice does
// nothing, and fitting follows a change of w.rect.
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
    // Cleared so that no one draws on the destroyed surface and attach_surface can make a new one.
    w.surface = nullptr;
}

const gdi::Surface* window_surface(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->surface : nullptr;
}

gdi::RgbImage screen_image() {
    const auto windows = inspect::top_level_windows();  // top first
    std::vector<gdi::Layer> layers;
    // Walked from the bottom up, so higher windows come later in the layers.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const gdi::Surface* surface = window_surface(it->hwnd);
        if (it->visible && surface) layers.push_back({surface, it->outer.left, it->outer.top});
    }
    gdi::RgbImage image = gdi::compose_screen(layers);
    if (const auto outline = inspect::drag_outline()) gdi::draw_move_outline(image, *outline);
    return image;
}

}  // namespace win16::user
