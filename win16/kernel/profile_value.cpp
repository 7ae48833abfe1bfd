// One value of WIN.INI read straight from the file, for the entry point's loader, which
// runs before any program does.
#include "kernel/profile_file.h"
#include "kernel/profile_text.h"
#include "win16/runtime.h"

std::optional<std::string> win16::read_profile_value(std::string_view section, std::string_view key,
                                                     std::filesystem::path* file) {
    const std::optional<std::filesystem::path> profile = kernel::profile_host_path();
    if (profile && file) *file = *profile;
    std::string text;
    const kernel::ProfileRead read = profile ? kernel::read_profile_file(*profile, text) : kernel::ProfileRead::failed;
    if (read == kernel::ProfileRead::failed) return std::nullopt;
    return std::string(kernel::find_profile_value(text, section, key).value_or(""));
}
