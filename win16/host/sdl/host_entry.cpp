// The one symbol the entry point looks up in libwin16_sdl.so.
#include "host/sdl/sdl_host.h"

extern "C" const win16::sdl::HostEntry* win16_sdl_host_entry() {
    static const win16::sdl::HostEntry entry{&win16::sdl::create_host, &win16::sdl::screen_size,
                                             &win16::sdl::desktop_name, &win16::sdl::paint_counters};
    return &entry;
}
