// Reading a whole file that someone else may have put in place (a script, a help file):
// only a regular file, only up to a size, and never waiting on a FIFO or a device.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace win16 {

constexpr std::size_t kMaxReadFileBytes = std::size_t{16} << 20;  // 16 MiB

// The file's bytes, or nullopt with why not in `error`, to follow "cannot read FILE: " ("No
// such file or directory", "it is a directory", "it is larger than 16 MiB", ...).
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::string* error,
                                             std::size_t max_bytes = kMaxReadFileBytes);

}  // namespace win16
