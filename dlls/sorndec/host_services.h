// What the library asks of the runtime it is loaded into: where a DOS path lies on the host,
// the host's poll point while it decodes, and a record of how each call ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sorndec {

std::optional<std::filesystem::path> host_path_of(const char* dos_path);

// Lets a host that is installed act (a headless script's `at decode` commands).
void poll_host();

// Tells the runtime how one call ended: by its result (0 or more decoded, an abort, or
// another failure).
void note_decode_ended(std::int16_t result);

}  // namespace sorndec
