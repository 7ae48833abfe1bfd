// The presentation contract for hosts: surfaces' changes and pixels, and the blit count.
#include "win16/presentation.h"

#include "gdi/driver.h"
#include "gdi/paint.h"
#include "gdi/surface.h"

namespace win16::gdi {

namespace {

// Gives a host what it needs to show a surface: the areas changed since the last take, a view of
// the pixels, the colours behind index values and a running count of blitted bytes. Drawing code
// feeds the count through count_blitted, and it grows until it is reset.
std::uint64_t bytes_blitted = 0;

}  // namespace

void count_blitted(const Canvas& canvas, const IRect& pixels) {
    if (!canvas.surface || pixels.empty()) return;
    // Widened before multiplying, so a large area cannot overflow int; 640 x 480 in XRGB32 adds
    // 1,228,800.
    bytes_blitted += static_cast<std::uint64_t>(pixels.width()) * static_cast<std::uint64_t>(pixels.height()) *
                     static_cast<std::uint64_t>(bytes_per_pixel(canvas.pixels->format));
}

std::uint64_t surface_bytes_blitted() { return bytes_blitted; }
void reset_surface_bytes_blitted() { bytes_blitted = 0; }

std::array<std::uint32_t, 256> index_colors() {
    std::array<std::uint32_t, 256> colors{};
    for (std::uint32_t i = 0; i < 256; ++i) colors[i] = xrgb_of(driver::index_color(i));
    return colors;
}

SurfaceChanges take_surface_changes(const Surface* surface) {
    SurfaceChanges taken;
    if (!surface) return taken;
    if (surface->pixels.format != PixelFormat::Xrgb32) {
        const std::array<std::uint32_t, 256> colors = index_colors();
        // A changed colour table alters how untouched index bytes look, so everything is marked,
        // as on the first take. This must come before the changes are read below.
        if (!surface->colors_known || colors != surface->colors_taken) surface->note_all_changed();
        surface->colors_taken = colors;
        surface->colors_known = true;
    }
    taken.whole = surface->changes.whole();
    for (const IRect& r : surface->changes.rects()) taken.rects.push_back(PixelRect{r.left, r.top, r.right, r.bottom});
    surface->changes.clear();
    return taken;
}

SurfacePixels surface_pixels(const Surface* surface) {
    if (!surface) return SurfacePixels{};
    const PixelBuffer& p = surface->pixels;
    // The view points into the surface's own buffer; nothing is copied.
    return SurfacePixels{p.width, p.height, bytes_per_pixel(p.format), static_cast<std::size_t>(p.stride()),
                         p.bytes.data()};
}

const Surface* desktop() { return desktop_surface(); }

}  // namespace win16::gdi
