// Where C:\WINDOWS\ lives on the host, and what the program is told it is called.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "base/quoted_text.h"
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

std::string errno_text(int code) { return std::generic_category().message(code); }

// Makes `dir` and any missing parent with mode 0700, as XDG asks of the directories it names:
// settings (the password's stored form among them) are no one else's business.
bool make_private_dirs(const fs::path& dir, std::string* error) {
    fs::path made;
    for (const fs::path& part : dir) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        *error = "cannot create the settings directory " + quote(dir.string(), 4096) + ": " + errno_text(errno);
        return false;
    }
    return true;
}

// An existing directory (a link to one will do), else why not.
bool usable_dir(const fs::path& dir, const char* named_by, std::string* error) {
    struct stat info {};
    const std::string which = "the Windows directory " + quote(dir.string(), 4096) + " (" + named_by + ")";
    if (::stat(dir.c_str(), &info) != 0) {
        *error = which + (errno == ENOENT ? std::string(" does not exist") : ": " + errno_text(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = which + " is not a directory";
        return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> resolve_windows_dir(const std::optional<fs::path>& option, std::string* error) {
    // One given by hand is taken as it is: a mistyped name must not become a new directory.
    if (option && !option->empty()) {
        if (!usable_dir(*option, "--windows-dir", error)) return std::nullopt;
        return *option;
    }
    if (std::optional<fs::path> from_environment = environment_path("WIN16_WINDOWS_DIR")) {
        if (!usable_dir(*from_environment, "$WIN16_WINDOWS_DIR", error)) return std::nullopt;
        return *from_environment;
    }
    const fs::path dir = config_home() / "vistamere";
    if (!make_private_dirs(dir, error) || !usable_dir(dir, "the default", error)) return std::nullopt;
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
