// The edge between the entry point and the SDL host: the host is a shared object of its own
// (libwin16_sdl.so in lib/), which main() opens only when real windows are chosen, so that a
// headless run loads no desktop library. What main() finds in it is this table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "win16/host.h"

namespace win16::sdl {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// What the host has shown so far: each upload is one window's changed rectangles (or all
// of it), converted and handed to the desktop.
struct PaintCounters {
    std::uint64_t uploads = 0;
    std::uint64_t whole_uploads = 0;
    std::uint64_t rects = 0;
    std::uint64_t pixels = 0;
};

struct HostEntry {
    // Starts SDL's video; nullptr with a message when there is no display to show on.
    std::unique_ptr<host::Host> (*create_host)(const std::string& program_name, std::string* error);
    // The real screen's size, for HORZRES and VERTRES; valid once create_host succeeded.
    ScreenSize (*screen_size)();
    // The desktop the windows appear on ("x11 :0"); valid once create_host succeeded.
    std::string (*desktop_name)();
    // The running host's counts (all 0 when none runs), to measure what a frame costs.
    PaintCounters (*paint_counters)();
};

}  // namespace win16::sdl

#define WIN16_SDL_HOST_ENTRY_SYMBOL "win16_sdl_host_entry"
extern "C" const win16::sdl::HostEntry* win16_sdl_host_entry();
