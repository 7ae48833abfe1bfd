// WIN.INI held in memory for the profile store's fuzz target: the three calls of
// kernel/profile_file.h over one string, so that the store's text work runs as it does on
// the host, without a file, a lock or a sync for each write.
#include "memory_profile_file.h"

#include "kernel/profile_file.h"

namespace profile_fuzz {

std::string win_ini;

}  // namespace profile_fuzz

namespace win16::kernel {

std::optional<std::filesystem::path> profile_host_path() { return std::filesystem::path("WIN.INI"); }

ProfileRead read_profile_file(const std::filesystem::path&, std::string& text) {
    text = profile_fuzz::win_ini;
    return ProfileRead::ok;
}

bool update_profile_file(const std::function<std::optional<std::string>(std::string_view)>& edit) {
    const std::optional<std::string> updated = edit(profile_fuzz::win_ini);
    if (updated) profile_fuzz::win_ini = *updated;
    return true;
}

}  // namespace win16::kernel
