// The SDL2 host: each top-level window a native window, the real clock, real input.
#pragma once

#include <memory>
#include <string>

#include "win16/host.h"
#include "win16/sdl_host_entry.h"

namespace win16::sdl {

// Starts SDL's video; nullptr with a message when there is no display to show on. What
// the desktop does that the program cannot help is told on standard error, after
// `program_name`.
[[nodiscard]] std::unique_ptr<host::Host> create_host(const std::string& program_name, std::string* error);

// The real screen's size, for HORZRES and VERTRES; valid once create_host succeeded.
ScreenSize screen_size();

// The desktop the windows appear on ("x11 :0", "wayland wayland-0"), which tells the
// graphical sessions of one user apart; valid once create_host succeeded.
std::string desktop_name();

// What the running host has shown so far; all 0 when none runs.
PaintCounters paint_counters();

}  // namespace win16::sdl
