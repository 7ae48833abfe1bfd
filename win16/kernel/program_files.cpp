// Where the program's own files come from: its code from the folder of this library, its
// help files from the executable's folder. Neither is ever the photos folder C:\VMR\.
#include <dlfcn.h>

#include <system_error>

#include "kernel/dos_paths.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

std::filesystem::path chosen_module_dir;
std::filesystem::path chosen_help_dir;

// The folder of the object that holds this function: libwin16.so, as the loader found it
// through the executable's own RUNPATH.
std::filesystem::path own_library_dir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&own_library_dir), &info) == 0 || !info.dli_fname) return {};
    std::error_code error;
    const std::filesystem::path self = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path executable_dir() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::filesystem::path module_dir() {
    if (!chosen_module_dir.empty()) return chosen_module_dir;
    static const std::filesystem::path dir = own_library_dir();
    return dir;
}

void set_module_dir(const std::filesystem::path& dir) { chosen_module_dir = dir; }

std::filesystem::path help_dir() {
    if (!chosen_help_dir.empty()) return chosen_help_dir;
    static const std::filesystem::path dir = executable_dir();
    return dir;
}

void set_help_dir(const std::filesystem::path& dir) { chosen_help_dir = dir; }

std::optional<std::filesystem::path> resolve_help_file(const std::string& name) {
    const bool bare = name.find_first_of("\\/:") == std::string::npos;
    return bare ? kernel::find_host_entry(help_dir(), name) : resolve_dos_path(name);
}

}  // namespace win16
