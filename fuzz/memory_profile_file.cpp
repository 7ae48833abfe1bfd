// WIN.INI held in memory for the profile store's fuzz target: the kept text of
// kernel/profile_read.h and the write of kernel/profile_file.h over one string, so that the
// store's text work runs as it does on the host, without a file, a lock or a sync for each
// write.
#include "memory_profile_file.h"

#include <memory>

#include "kernel/profile_file.h"
#include "kernel/profile_read.h"

namespace profile_fuzz {

std::string win_ini;

}  // namespace profile_fuzz

namespace win16::kernel {

std::optional<std::filesystem::path> profile_host_path() { return std::filesystem::path("WIN.INI"); }

// A copy each call, as a read after a change gets on the host.
std::shared_ptr<const std::string> profile_text() { return std::make_shared<const std::string>(profile_fuzz::win_ini); }

void forget_profile_text() {}

bool update_profile_file(const std::function<std::optional<std::string>(std::string_view)>& edit) {
    const std::optional<std::string> updated = edit(profile_fuzz::win_ini);
    if (updated) profile_fuzz::win_ini = *updated;
    return true;
}

}  // namespace win16::kernel
