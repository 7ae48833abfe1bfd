#include "desktop_watch.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace varnoke {

namespace {

using OpenFn = DesktopWatch* (*)(const char*, Source);

// The X side lies beside this object, and is opened by that absolute path alone.
std::filesystem::path x_side_path() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&x_side_path), &info) == 0 || !info.dli_fname) return {};
    std::error_code error;
    const std::filesystem::path self = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::filesystem::path() : self.parent_path() / "varnoke_x.so";
}

// Loaded once and kept: an X connection it made may outlive a watch. A failure is told once.
OpenFn x_side() {
    static bool tried = false;
    static OpenFn open = nullptr;
    if (tried) return open;
    tried = true;
    const std::filesystem::path path = x_side_path();
    void* object = path.is_absolute() ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    std::string why;
    if (!object) {
        why = path.is_absolute() ? dlerror() : "the folder of varnoke.so is unknown";
    } else if (!(open = reinterpret_cast<OpenFn>(dlsym(object, VARNOKE_X_OPEN_SYMBOL)))) {
        why = path.string() + " has no " VARNOKE_X_OPEN_SYMBOL;
    }
    if (!open) {
        std::fprintf(stderr, "varnoke: cannot watch the X display for input in other programs: %s\n", why.c_str());
    }
    return open;
}

}  // namespace

std::unique_ptr<DesktopWatch> open_desktop_watch(const std::string& display_name, Source best) {
    const OpenFn open = x_side();
    return std::unique_ptr<DesktopWatch>(open ? open(display_name.c_str(), best) : nullptr);
}

}  // namespace varnoke
