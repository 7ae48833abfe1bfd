// The SDL host's shared object, opened by absolute path from the folder of the program's
// modules when a program chooses real windows, and only then.
#pragma once

#include <string>

#include "win16/sdl_host_entry.h"

namespace win16::entry {

// The host's entry points; nullptr with the reason in `error` when the object cannot be
// loaded. It stays loaded until the process ends.
const sdl::HostEntry* load_sdl_host(std::string* error);

}  // namespace win16::entry
