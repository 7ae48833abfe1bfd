// The SDL2 host: each top-level window a native window, the real clock, real input.
#pragma once

#include <memory>
#include <string>

#include "win16/host.h"

namespace win16::sdl {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Starts SDL's video; nullptr with a message when there is no display to show on. What
// the desktop does that the program cannot help is told on standard error, after
// `program_name`.
[[nodiscard]] std::unique_ptr<host::Host> create_host(const std::string& program_name, std::string* error);

// The real screen's size, for HORZRES and VERTRES; valid once create_host succeeded.
ScreenSize screen_size();

// The desktop the windows appear on ("x11 :0", "wayland wayland-0"), which tells the
// graphical sessions of one user apart; valid once create_host succeeded.
std::string desktop_name();

// The host as the entry point finds it in libwin16_sdl.so, which it opens only when the SDL
// host is chosen: a headless run loads no desktop library.
struct HostEntry {
    std::unique_ptr<host::Host> (*create_host)(const std::string& program_name, std::string* error);
    ScreenSize (*screen_size)();
    std::string (*desktop_name)();
};

}  // namespace win16::sdl

#define WIN16_SDL_HOST_ENTRY_SYMBOL "win16_sdl_host_entry"
extern "C" const win16::sdl::HostEntry* win16_sdl_host_entry();
