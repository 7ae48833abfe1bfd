// What the library asks of the runtime it is loaded into: where a DOS path lies on the host,
// and the host's poll point while it decodes.
#pragma once

#include <filesystem>
#include <optional>

namespace sorndec {

std::optional<std::filesystem::path> host_path_of(const char* dos_path);

// Lets a host that is installed act (a headless script's `at decode` commands).
void poll_host();

}  // namespace sorndec
