// The X display under SDL, when SDL shows on X: SDL's own connection (grabs and our windows
// must share it with SDL) and the monitors. Xlib stays inside the files that need it: this
// header names its types only as incomplete ones, so that the files which see our Windows
// names never see Xlib's macros.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace win16::sdl {

// A monitor's rectangle in the X root window's coordinates.
struct Monitor {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Monitor&) const = default;
};

struct RootPoint {
    int x = 0;
    int y = 0;
};

struct XDesktop {
    _XDisplay* display = nullptr;  // SDL's connection; SDL closes it
    std::string name;              // the display's name, ":0"
    Monitor primary;               // the screen the program sees: HORZRES and VERTRES
};

// SDL's X connection and the primary monitor; nullopt when SDL does not show on X.
// Call after SDL_Init.
std::optional<XDesktop> open_x_desktop();

// The monitors other than the primary one, as they are now (one may have been plugged in).
std::vector<Monitor> other_monitors(const XDesktop& desktop);

// Where the pointer is, in root coordinates; nullopt when it is on another X screen.
std::optional<RootPoint> pointer_on_root(const XDesktop& desktop);

}  // namespace win16::sdl
