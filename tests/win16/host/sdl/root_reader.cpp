/*
 * Answers questions about the root window of an X display over a connection of its own, which the
 * constructor opens and the destructor closes. Without a connection each query gives its empty
 * answer: no pixels, 0 or false. An id found by root_pixmap can be handed to pixmap_exists, which
 * swaps Xlib's process-wide error handler for the length of its request, so that a dead id becomes
 * an answer instead of ending the process.
 */
#include "root_reader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win16::sdl::testing {

RootReader::RootReader() : display_(XOpenDisplay(nullptr)) {}

RootReader::~RootReader() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

std::vector<std::uint32_t> RootReader::read(int x, int y, int width, int height) {
    std::vector<std::uint32_t> out;
    auto* display = static_cast<Display*>(display_);
    if (!display || width <= 0 || height <= 0) return out;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            out.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return out;
}

unsigned long RootReader::root_pixmap(const char* property) {
    auto* display = static_cast<Display*>(display_);
    if (!display) return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pixmap = 0;
    // With True, a name that no client has interned gives 0 instead of a new atom.
    const Atom atom = XInternAtom(display, property, True);
    if (atom != 0 &&
        XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_PIXMAP && count == 1 && data) {
        // Xlib returns format 32 items as C longs, so one item fills a Pixmap even where a long
        // has 64 bits.
        pixmap = *reinterpret_cast<Pixmap*>(data);
    }
    if (data) XFree(data);
    return pixmap;
}

namespace {
int refused = 0;
int note_refusal(Display*, XErrorEvent*) {
    ++refused;
    return 0;
}
}  // namespace

bool RootReader::pixmap_exists(unsigned long pixmap) {
    auto* display = static_cast<Display*>(display_);
    if (!display || pixmap == 0) return false;
    XErrorHandler previous = XSetErrorHandler(note_refusal);
    refused = 0;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    const Status got = XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth);
    // Errors still under way must reach note_refusal before the previous handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    return got != 0 && refused == 0;
}

}  // namespace win16::sdl::testing
