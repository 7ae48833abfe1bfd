// Reads a photo file whole, refusing what is not one: a folder, a FIFO, a device such as
// /dev/zero, or a file larger than kMaxInputBytes. It is opened without blocking, so a FIFO
// never hangs imj.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace imj {

// The file's bytes, or nullopt with the reason in `error` ("it is a folder", ...).
std::optional<std::vector<std::uint8_t>> read_input_file(const std::filesystem::path& path, std::string& error);

}  // namespace imj
