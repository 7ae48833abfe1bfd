/*
 * Makes, resizes and destroys the pixel buffers that windows and the desktop are drawn on, and
 * opens the device contexts that draw there. The desktop surface is one shared instance, built by
 * the first desktop_surface call, which open_screen_dc makes itself, and kept until
 * reset_desktop_surface. A surface from create_surface belongs to the caller and goes back through
 * destroy_surface. New and resized buffers are marked wholly changed, so that the host takes them
 * in full.
 */
#include "gdi/surface.h"

#include <memory>

#include "gdi/dc.h"
#include "gdi/driver.h"
#include "win16/display.h"
#include "win16/window_surfaces.h"

namespace win16::gdi {

namespace {

std::unique_ptr<Surface>& desktop() {
    static std::unique_ptr<Surface> instance;
    return instance;
}

}  // namespace

Surface* desktop_surface() {
    auto& surface = desktop();
    if (!surface) {
        surface = std::make_unique<Surface>();
        const display::Mode& mode = display::mode();
        surface->pixels = PixelBuffer(mode.width, mode.height, driver::screen_format());
        surface->note_all_changed();
    }
    return surface.get();
}

// Pointers handed out earlier by desktop_surface dangle after this; the next call there builds a
// new surface from the display mode and driver format of that moment.
void reset_desktop_surface() {
    if (desktop()) forget_surface(desktop().get());
    desktop().reset();
}

Surface* create_surface(int width, int height) {
    // Zero is accepted and gives an empty buffer; only negative sizes are refused.
    if (width < 0 || height < 0) return nullptr;
    auto* surface = new Surface();
    surface->pixels = PixelBuffer(width, height, driver::screen_format());
    surface->note_all_changed();
    return surface;
}

void destroy_surface(Surface* surface) {
    if (!surface) return;
    forget_surface(surface);
    delete surface;
}

void resize_surface(Surface* surface, int width, int height) {
    if (!surface || width < 0 || height < 0) return;
    // A reference to the surface's own buffer, so the rows must be copied before the move below
    // replaces it.
    PixelBuffer& old = surface->pixels;
    // A fresh buffer is zeroed: value 0 is black in every format as the driver starts.
    PixelBuffer resized(width, height, old.format);
    const int keep_w = std::min(width, old.width);
    const int keep_h = std::min(height, old.height);
    const std::size_t row_bytes = static_cast<std::size_t>(keep_w) *
                                  static_cast<std::size_t>(bytes_per_pixel(old.format));
    // Copied row by row because the two buffers can differ in width: from 100x50 to 80x60, 50 rows
    // of 80 pixels are copied and the last 10 rows stay zero.
    for (int y = 0; y < keep_h; ++y) std::memcpy(resized.row(y), old.row(y), row_bytes);
    surface->pixels = std::move(resized);
    surface->note_all_changed();
}

int surface_width(const Surface* surface) { return surface ? surface->pixels.width : 0; }
int surface_height(const Surface* surface) { return surface ? surface->pixels.height : 0; }

HDC open_window_dc(HWND hwnd, const DcTarget& target) {
    if (!target.surface) return HDC();
    Dc dc;
    dc.kind = DcKind::Window;
    dc.hwnd = hwnd;
    dc.surface = target.surface;
    dc.origin = target.origin;
    dc.clip = IRect{target.clip.left, target.clip.top, target.clip.right, target.clip.bottom};
    return add_dc(dc);
}

bool close_window_dc(HWND hwnd, HDC handle) {
    const Dc* dc = find_dc(handle);
    if (!dc || dc->kind != DcKind::Window || !(dc->hwnd == hwnd)) return false;
    return remove_dc(handle);
}

HDC open_screen_dc() {
    Surface* surface = desktop_surface();
    Dc dc;
    dc.kind = DcKind::Screen;
    dc.surface = surface;
    dc.clip = IRect{0, 0, surface->pixels.width, surface->pixels.height};
    return add_dc(dc);
}

bool close_screen_dc(HDC handle) {
    const Dc* dc = find_dc(handle);
    if (!dc || dc->kind != DcKind::Screen) return false;
    return remove_dc(handle);
}

}  // namespace win16::gdi
