/*
 * Loads libwin16_sdl.so from the folder that module_dir gives and calls its exported entry
 * function to obtain the HostEntry.
 */
#include "host/entry/sdl_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "win16/runtime.h"

namespace win16::entry {

const sdl::HostEntry* load_sdl_host(std::string* error) {
    const std::filesystem::path dir = module_dir();
    // dlopen searches the system's library paths for a name without a slash, so an empty folder
    // must not get that far.
    if (!dir.is_absolute()) {
        *error = "cannot load the SDL host: the folder of the program's libraries is unknown";
        return nullptr;
    }
    const std::filesystem::path path = dir / "libwin16_sdl.so";
    // Never closed: SDL and the X libraries keep threads and exit handlers of their own.
    void* object = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!object) {
        *error = std::string("cannot load the SDL host: ") + dlerror();
        return nullptr;
    }
    const auto entry = reinterpret_cast<const sdl::HostEntry* (*)()>(dlsym(object, WIN16_SDL_HOST_ENTRY_SYMBOL));
    if (!entry) {
        *error = "cannot load the SDL host: " + path.string() + " has no " WIN16_SDL_HOST_ENTRY_SYMBOL;
        return nullptr;
    }
    return entry();
}

}  // namespace win16::entry
