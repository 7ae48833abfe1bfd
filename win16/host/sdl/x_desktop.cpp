/*
 * Finds the X connection SDL uses and asks it about monitors and the pointer. open_x_desktop()
 * comes first, once SDL has chosen its video driver, and fills the XDesktop that other_monitors()
 * and pointer_on_root() take. The primary rectangle is fixed at that moment, while the other
 * monitors and the pointer are asked of the server on each call.
 */
#include "host/sdl/x_desktop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace win16::sdl {

namespace {

// SDL hands out its connection only through a window's system information: a window that
// is never shown lends it for a moment.
Display* sdl_connection() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!probe) return nullptr;
    SDL_SysWMinfo info;
    // SDL reads the version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    Display* display = nullptr;
    if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) display = info.info.x11.display;
    // The display pointer outlives the window: the connection belongs to SDL's video subsystem.
    SDL_DestroyWindow(probe);
    return display;
}

Monitor whole_screen(Display* display) {
    const int screen = DefaultScreen(display);
    return Monitor{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

// The monitors RandR 1.5 reports, the primary one first; empty without RandR 1.5.
std::vector<Monitor> randr_monitors(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    // The version as one number: 1.5 becomes 105 and passes, 1.4 becomes 104 and does not.
    if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105) {
        return {};
    }
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    std::vector<Monitor> monitors;
    // A null result from XRRGetMonitors skips the loop and leaves the list empty.
    for (int i = 0; found && i < count; ++i) {
        const Monitor m{found[i].x, found[i].y, found[i].width, found[i].height};
        if (m.width <= 0 || m.height <= 0) continue;
        if (found[i].primary) {
            // Put in front because open_x_desktop() takes front() as the primary; the others keep
            // RandR's order.
            monitors.insert(monitors.begin(), m);
        } else {
            monitors.push_back(m);
        }
    }
    if (found) XRRFreeMonitors(found);
    return monitors;
}

}  // namespace

std::optional<XDesktop> open_x_desktop() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return std::nullopt;
    Display* display = sdl_connection();
    if (!display) return std::nullopt;
    XDesktop desktop;
    desktop.display = display;
    desktop.name = DisplayString(display);
    const std::vector<Monitor> monitors = randr_monitors(display);
    // Without a primary monitor flagged, RandR's first stands for it.
    desktop.primary = monitors.empty() ? whole_screen(display) : monitors.front();
    return desktop;
}

std::vector<Monitor> other_monitors(const XDesktop& desktop) {
    std::vector<Monitor> others;
    for (const Monitor& m : randr_monitors(desktop.display)) {
        // Compared by rectangle, so a monitor that mirrors the primary exactly is left out as
        // well.
        if (m != desktop.primary) others.push_back(m);
    }
    return others;
}

std::optional<RootPoint> pointer_on_root(const XDesktop& desktop) {
    Window root = 0;
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int buttons = 0;
    // Xlib writes through all of these pointers, so the unused results need variables too.
    if (!XQueryPointer(desktop.display, DefaultRootWindow(desktop.display), &root, &child, &root_x, &root_y, &window_x,
                       &window_y, &buttons)) {
        return std::nullopt;
    }
    return RootPoint{root_x, root_y};
}

}  // namespace win16::sdl
