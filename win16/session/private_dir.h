// Where the programs of a session meet: a directory that only this user can enter, so that
// no other user can plant windows in the registry or send requests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16::session {

// Creates `dir` with mode 0700, or accepts it as it is when it already exists as a real
// directory (not a symbolic link) owned by this user and closed to everyone else.
[[nodiscard]] bool make_private_dir(const std::filesystem::path& dir, std::string* error);

// The directory under which every session keeps its registry: $XDG_RUNTIME_DIR/vistamere-win16,
// or, without a runtime directory, vistamere-win16-<uid> under `temp_root` (/tmp).
// The directory is checked with make_private_dir; its parent must be this user's or root's
// and closed to writers other than its owner (or sticky, as /tmp is).
[[nodiscard]] std::optional<std::filesystem::path> registry_root(const char* xdg_runtime_dir,
                                                                 const std::filesystem::path& temp_root,
                                                                 std::string* error);

// What tells sessions apart: the name given on the command line, else the canonical path
// of the Windows directory; and the desktop, when the host names one.
std::string session_key(std::string_view name, const std::filesystem::path& windows_dir, std::string_view desktop = {});
// A file name for the key: 16 hex digits of its hash (the key itself is kept in every
// entry, so that a hash collision cannot join two sessions).
std::string session_dir_name(std::string_view key);

}  // namespace win16::session
