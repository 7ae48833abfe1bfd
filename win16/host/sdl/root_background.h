// The X root window's background: the desktop's picture (its wallpaper) set on the root the
// way X wallpaper setters do, so that desktops which draw the root window show it too.
#pragma once

#include <string>

namespace win16::gdi {
class Surface;
}

namespace win16::sdl {

// Puts the desktop surface's pixels at (x, y) of a new pixmap as large as the root window of
// `display_name` (black elsewhere), makes it the root's background and names it in
// _XROOTPMAP_ID and ESETROOT_PMAP_ID. The pixmap outlives the program (RetainPermanent); the
// one an earlier setter left there is freed. False with a message when there is no X server
// to set it on or it refuses.
[[nodiscard]] bool set_root_background(const gdi::Surface* desktop, const std::string& display_name, int x, int y,
                                       std::string* error);

}  // namespace win16::sdl
