// Writes a new file into a folder without touching anything already there. The bytes go to
// a temporary made afresh (never an existing file, never through a link) under a name the
// program cannot see (it is no 8.3 name), which is then renamed to its name only while
// nothing has that name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace imj {

enum class NewFile { written, name_taken, failed };

// `failed` comes with the reason in `error`; `name_taken` leaves the folder as it was.
[[nodiscard]] NewFile write_new_file(const std::filesystem::path& dir, const std::string& name,
                                     const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace imj
