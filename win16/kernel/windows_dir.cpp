// Where C:\WINDOWS\ lives on the host, and what the program is told it is called.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "win16/kernel.h"
#include "win16/runtime.h"

namespace fs = std::filesystem;

namespace win16 {
namespace {

constexpr char kWindowsDirectory[] = "C:\\WINDOWS";

std::optional<fs::path> environment_path(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

fs::path home_directory() {
    if (std::optional<fs::path> home = environment_path("HOME")) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return fs::current_path();
}

fs::path config_home() {
    // XDG asks that a relative $XDG_CONFIG_HOME be ignored.
    std::optional<fs::path> xdg = environment_path("XDG_CONFIG_HOME");
    if (xdg && xdg->is_absolute()) return *xdg;
    return home_directory() / ".config";
}

}  // namespace

fs::path default_windows_dir(const std::optional<fs::path>& option) {
    fs::path dir;
    if (option && !option->empty()) {
        dir = *option;
    } else if (std::optional<fs::path> from_environment = environment_path("WIN16_WINDOWS_DIR")) {
        dir = *from_environment;
    } else {
        dir = config_home() / "vistamere";
    }
    // A missing directory is made now; if that fails, the profile store reports the
    // failure on its first write and reads give their defaults.
    std::error_code error;
    fs::create_directories(dir, error);
    return dir;
}

}  // namespace win16

// Win16 gave the directory without a trailing backslash; a buffer too small for it
// receives nothing and the result is the size needed, terminator included.
UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    constexpr UINT length = sizeof(win16::kWindowsDirectory) - 1;
    if (buffer == nullptr || size <= length) return length + 1;
    std::memcpy(buffer, win16::kWindowsDirectory, length + 1);
    return length;
}
