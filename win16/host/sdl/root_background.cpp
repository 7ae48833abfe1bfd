#include "host/sdl/root_background.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "host/sdl/surface_pixels.h"
#include "host/sdl/x_properties.h"
#include "win16/presentation.h"

namespace win16::sdl {

namespace {

// Errors of this connection are expected (an earlier setter's pixmap may be gone): note
// them instead of letting Xlib end the process.
int x_errors = 0;
int count_error(Display*, XErrorEvent*) {
    ++x_errors;
    return 0;
}

int lowest_bit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One channel of 8 bits placed in a visual's mask.
unsigned long place(std::uint32_t value8, unsigned long mask) {
    const int shift = lowest_bit(mask);
    const unsigned long width_mask = mask >> shift;
    return ((value8 * width_mask + 127) / 255) << shift;
}

// The desktop's pixels as an image of the root's visual; null when the visual is not a
// true-colour one of 24 or 32 bits.
XImage* desktop_image(Display* display, int screen, const gdi::Surface* desktop) {
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || depth < 24) return nullptr;
    const gdi::SurfacePixels pixels = gdi::surface_pixels(desktop);
    if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
    const std::size_t row_bytes = static_cast<std::size_t>(pixels.width) * 4;
    // XDestroyImage frees the data with free().
    auto* data = static_cast<char*>(std::malloc(row_bytes * static_cast<std::size_t>(pixels.height)));
    if (!data) return nullptr;
    convert_rect(pixels, gdi::PixelRect{0, 0, pixels.width, pixels.height}, gdi::index_colors(),
                 reinterpret_cast<std::uint8_t*>(data), row_bytes);
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                                 static_cast<unsigned>(pixels.width), static_cast<unsigned>(pixels.height), 32,
                                 static_cast<int>(row_bytes));
    if (!image) {
        std::free(data);
        return nullptr;
    }
    for (int y = 0; y < pixels.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * row_bytes);
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t xrgb = row[x];
            XPutPixel(image, x, y,
                      place((xrgb >> 16) & 0xFF, visual->red_mask) | place((xrgb >> 8) & 0xFF, visual->green_mask) |
                          place(xrgb & 0xFF, visual->blue_mask));
        }
    }
    return image;
}

}  // namespace

bool set_root_background(const gdi::Surface* desktop, const std::string& display_name, int x, int y,
                         std::string* error) {
    // A connection of its own: its close-down mode keeps the pixmap, and SDL's stays as it is.
    Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
    if (!display) {
        *error = "cannot open the X display to set the root window's background";
        return false;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XImage* image = desktop_image(display, screen, desktop);
    if (!image) {
        XCloseDisplay(display);
        *error = "the root window's visual is not a true-colour one of 24 bits or more";
        return false;
    }
    XErrorHandler previous_handler = XSetErrorHandler(count_error);
    x_errors = 0;

    // The root spans every monitor; the picture goes where the program's screen lies.
    const auto root_width = static_cast<unsigned>(DisplayWidth(display, screen));
    const auto root_height = static_cast<unsigned>(DisplayHeight(display, screen));
    const Pixmap pixmap = XCreatePixmap(display, root, root_width, root_height,
                                        static_cast<unsigned>(DefaultDepth(display, screen)));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));
    XFillRectangle(display, pixmap, gc, 0, 0, root_width, root_height);
    XPutImage(display, pixmap, gc, image, 0, 0, x, y, static_cast<unsigned>(image->width),
              static_cast<unsigned>(image->height));
    XFreeGC(display, gc);
    XDestroyImage(image);

    // An earlier setter's pixmap, named in both properties, belongs to a client kept alive
    // only for it: ending that client frees it.
    const Atom xroot = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom esetroot = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    const Pixmap earlier = id_property(display, root, xroot, XA_PIXMAP);
    if (earlier != 0 && earlier == id_property(display, root, esetroot, XA_PIXMAP)) XKillClient(display, earlier);

    XChangeProperty(display, root, xroot, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(display, root, esetroot, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    const int errors = x_errors;
    XSetErrorHandler(previous_handler);
    XCloseDisplay(display);
    if (errors > 0 && earlier == 0) {
        *error = "the X server refused the root window's new background";
        return false;
    }
    return true;
}

}  // namespace win16::sdl
