// What a soak run plays on: a program directory of small photos and broken files, and a
// WIN.INI that cycles photos every second and asks for the password on every wake.
#pragma once

#include <filesystem>
#include <string>

namespace soak {

// The password the soak's WIN.INI holds (in the earlier clear form, which the program
// turns into its stored form when it saves): digits only, which no control of the
// settings dialog takes as a mnemonic, so typing it there does nothing.
inline constexpr const char* kPassword = "4711";

// Fills `dir` with photos that `imj` makes from photographs in `source` at sizes from far
// smaller than the screen to larger, and with a truncated file, garbage, garbage behind a
// JPEG's first marker and an empty file. Empty string on success, else what went wrong.
std::string make_catalogue(const std::filesystem::path& dir, const std::filesystem::path& imj,
                           const std::filesystem::path& source);

// The soak's WIN.INI in `windows_dir`.
void write_settings(const std::filesystem::path& windows_dir);

}  // namespace soak
