// What the headless host and tests can see of the window manager.
#include "win16/inspect.h"

#include "user/cursor_shapes.h"
#include "user/icons.h"
#include "user/wm_state.h"
#include "user/window.h"

namespace win16::inspect {

namespace {

using user::Window;

// Copies a window's state into a record that later changes to the window do not touch.
WindowInfo describe(const Window& w) {
    WindowInfo info;
    info.hwnd = w.hwnd;
    info.class_name = w.window_class ? w.window_class->name : std::string();
    info.title = w.title;
    info.style = w.style;
    // A child window keeps its control id in the menu field. For other windows that field is a
    // real menu, so the id is reported as 0.
    info.id = user::is_child_style(w) ? w.menu.value : 0;
    info.parent = w.parent;
    info.owner = w.owner;
    info.visible = user::really_visible(w);
    info.minimized = w.placement == user::Placement::Minimized;
    info.active = user::wm_state().active == w.hwnd;
    // Looks at the window's own style bit only, whereas input routing asks really_enabled.
    info.enabled = !(w.style & WS_DISABLED);
    POINT o = user::window_origin_on_screen(w);
    info.outer = RECT{o.x, o.y, static_cast<std::int16_t>(o.x + user::width(w.rect)),
                      static_cast<std::int16_t>(o.y + user::height(w.rect))};
    info.client_w = user::width(w.client);
    info.client_h = user::height(w.client);
    info.class_icon = w.window_class ? w.window_class->icon : HICON{};
    return info;
}

}  // namespace

// Keeps the order of z_order(). Hidden windows are listed too, with visible false; foreign ones
// are left out.
std::vector<WindowInfo> top_level_windows() {
    std::vector<WindowInfo> out;
    for (HWND h : user::z_order()) {
        if (const Window* w = user::find(h); w && !w->foreign) out.push_back(describe(*w));
    }
    return out;
}

// Direct children only. An unknown parent gives an empty list, the same as a parent with no
// children.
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

// Turns an icon resource into top-down ARGB pixels. The result stays empty for a system icon, a
// bad handle, a zero size or too little data.
IconPixels icon_pixels(HICON icon) {
    const IconResource* resource = icons::resource_of(icon);
    IconPixels out;
    if (!resource || resource->width == 0 || resource->height == 0) return out;
    const int w = resource->width;
    const int h = resource->height;
    const int bits = resource->bits_per_pixel;
    // Both are bottom-up DIB rows, each padded to four bytes.
    const std::size_t color_stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    // The mask has one bit per pixel: 32 pixels need 4 bytes a row and 33 need 8. At 4 bits per
    // pixel, a 32-pixel colour row takes 16.
    const std::size_t mask_stride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    // Checking both tables against the full height here lets the loops below index rows without
    // further tests.
    if (resource->color_bits.size() < color_stride * h || resource->mask_bits.size() < mask_stride * h) return out;
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Row 0 of the output is the last stored row, h - 1.
        const BYTE* color_row = resource->color_bits.data() + color_stride * (h - 1 - y);
        const BYTE* mask_row = resource->mask_bits.data() + mask_stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            const bool see_through = (mask_row[x / 8] >> (7 - x % 8)) & 1;
            std::uint32_t rgb = 0;
            if (bits == 24 || bits == 32) {
                const BYTE* p = color_row + static_cast<std::size_t>(x) * (bits / 8);
                // Bytes are stored blue, green, red. The fourth byte of a 32-bit pixel is ignored.
                rgb = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            } else {
                const int per_byte = 8 / bits;
                // The leftmost pixel sits in the high bits. At 4 bits, even x shifts by 4 and odd
                // x by 0.
                const int shift = (per_byte - 1 - x % per_byte) * bits;
                const std::size_t index = (color_row[x / per_byte] >> shift) & ((1 << bits) - 1);
                // An index past the colour table leaves the pixel black.
                if (index < resource->colors.size()) {
                    const RGBQUAD& c = resource->colors[index];
                    rgb = (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
                }
            }
            // A see-through pixel with colour inverts the screen: no desktop shows that.
            out.argb[static_cast<std::size_t>(y) * w + x] = see_through ? 0 : 0xFF000000u | rgb;
        }
    }
    return out;
}

std::optional<RECT> drag_outline() { return user::wm_state().drag_outline; }

HWND focus() { return user::wm_state().focus; }
HWND capture() { return user::wm_state().capture; }

CursorInfo cursor() {
    const auto& c = user::wm_state().cursor;
    CursorInfo info;
    // The count goes down with each hide and up with each show, so 0 is still visible and two
    // hides need two shows.
    info.visible = c.show_count >= 0;
    info.pos = c.pos;
    info.shape = user::cursor_shape_name(c.current);
    return info;
}

// There is one slot, so a new observer replaces the last. It stays in the shared state, so
// whatever it captures by reference must live until it is replaced.
void observe_deliveries(std::function<void(const Delivery&)> observer) {
    user::wm_state().observer = std::move(observer);
}

}  // namespace win16::inspect
