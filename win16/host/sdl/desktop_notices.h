// What the desktop does that the program cannot help, told once at start: another screen
// saver or locker that may blank the screen on its own, and a Wayland session, where an X
// program sees no one else's input and cannot hold the keyboard and pointer.
#pragma once

#include <string>
#include <vector>

#include "host/sdl/x_desktop.h"

namespace win16::sdl {

// One sentence a notice, without the program's name; `desktop` is null when SDL does not
// show on X.
std::vector<std::string> desktop_notices(const XDesktop* desktop);

}  // namespace win16::sdl
