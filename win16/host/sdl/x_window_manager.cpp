#include "host/sdl/x_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "host/sdl/x_properties.h"

namespace win16::sdl {

namespace {

constexpr int kOutlineWidth = 4;

// A check window left behind by a manager that ended answers BadWindow: that is no error
// of ours, and no one else's handler should see it.
bool bad_window_seen = false;
int note_bad_window(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) bad_window_seen = true;
    return 0;
}

}  // namespace

void set_window_hints(Display* display, unsigned long window, const std::vector<unsigned long>& icon_argb) {
    // Flags (decorations given), functions, decorations (none), input mode, status. SDL sets
    // these only where a manager already made the atom, so a window made before the
    // manager started would get a second title bar from it.
    const long motif[5] = {2, 0, 0, 0, 0};
    const Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motif_hints, motif_hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    // What SDL did instead then: a window "transient for the root", which managers treat
    // as a dialog of no one.
    Window transient_for = 0;
    if (XGetTransientForHint(display, window, &transient_for) && transient_for == DefaultRootWindow(display)) {
        XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);
    }
    if (icon_argb.size() > 2) {
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon_argb.data()), static_cast<int>(icon_argb.size()));
    }
}

bool window_manager_running(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = id_property(display, DefaultRootWindow(display), check, XA_WINDOW);
    if (!named) return false;
    XSync(display, False);
    bad_window_seen = false;
    const auto previous = XSetErrorHandler(note_bad_window);
    const Window itself = id_property(display, named, check, XA_WINDOW);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !bad_window_seen && itself == named;
}

DragOutline::~DragOutline() {
    for (unsigned long bar : bars_) XDestroyWindow(display_, bar);
    if (!bars_.empty()) XFlush(display_);
}

void DragOutline::show(int left, int top, int right, int bottom) {
    const int at[4] = {left, top, right, bottom};
    if (shown_ && std::equal(at, at + 4, at_)) return;
    std::copy(at, at + 4, at_);
    const Window root = DefaultRootWindow(display_);
    if (bars_.empty()) {
        // Windows of no manager's, painted by the X server from a 2 x 2 tile.
        const int screen = DefaultScreen(display_);
        Pixmap tile = XCreatePixmap(display_, root, 2, 2, static_cast<unsigned>(DefaultDepth(display_, screen)));
        GC gc = XCreateGC(display_, tile, 0, nullptr);
        XSetForeground(display_, gc, BlackPixel(display_, screen));
        XFillRectangle(display_, tile, gc, 0, 0, 2, 2);
        XSetForeground(display_, gc, WhitePixel(display_, screen));
        XDrawPoint(display_, tile, gc, 0, 0);
        XDrawPoint(display_, tile, gc, 1, 1);
        XFreeGC(display_, gc);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixmap = tile;
        for (int i = 0; i < 4; ++i) {
            bars_.push_back(XCreateWindow(display_, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                          CWOverrideRedirect | CWBackPixmap, &attributes));
        }
        XFreePixmap(display_, tile);
    }
    const int width = std::max(1, right - left);
    const int height = std::max(1, bottom - top);
    const int across = std::min(kOutlineWidth, height);
    const int down = std::min(kOutlineWidth, width);
    XMoveResizeWindow(display_, bars_[0], left, top, static_cast<unsigned>(width), static_cast<unsigned>(across));
    XMoveResizeWindow(display_, bars_[1], left, bottom - across, static_cast<unsigned>(width),
                      static_cast<unsigned>(across));
    XMoveResizeWindow(display_, bars_[2], left, top, static_cast<unsigned>(down), static_cast<unsigned>(height));
    XMoveResizeWindow(display_, bars_[3], right - down, top, static_cast<unsigned>(down),
                      static_cast<unsigned>(height));
    for (unsigned long bar : bars_) XMapRaised(display_, bar);
    shown_ = true;
    XFlush(display_);
}

void DragOutline::hide() {
    if (!shown_) return;
    for (unsigned long bar : bars_) XUnmapWindow(display_, bar);
    shown_ = false;
    XFlush(display_);
}

}  // namespace win16::sdl
