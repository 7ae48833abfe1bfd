// The DOS namespace the program sees: drive C: with the two mounted directories
// C:\VMR\ and C:\WINDOWS\, a current directory, and the mapping to host paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel {

// An absolute DOS path as its upper-case components below C:\ (empty for the root).
struct DosPath {
    std::vector<std::string> components;

    bool is_root() const { return components.empty(); }
    // "C:\", "C:\VMR", "C:\VMR\PHOTO.IMJ".
    std::string text() const;
    // As text(), with a trailing backslash: "C:\", "C:\VMR\".
    std::string directory_text() const;
};

// Makes a DOS path absolute against the current directory and normalises it: upper
// case, '/' taken as '\', "." dropped, ".." taken back. Fails for another drive, a
// component that is not a DOS name, or ".." above the root.
std::optional<DosPath> parse_dos_path(std::string_view dos_path);

// The host directory of C:\ + `top` (VMR or WINDOWS), or nullopt for any other name.
std::optional<std::filesystem::path> mount_of(std::string_view top);

// The host entry of a directory seen under a DOS name, found without regard to case;
// of several host names with the same DOS name the first in byte order wins.
std::optional<std::filesystem::path> find_host_entry(const std::filesystem::path& directory, std::string_view dos_name);

// Host path of an existing DOS path (never the virtual root).
std::optional<std::filesystem::path> host_path_of(const DosPath& path);

// Host path for a file to be created or replaced: the existing entry of that name, or
// the upper-case name inside the existing host directory of its parent.
std::optional<std::filesystem::path> host_path_for_create(const DosPath& path);

bool is_host_directory(const std::filesystem::path& path);

// What a host entry is as DOS sees it (symbolic links followed). A file has DOS's
// read-only attribute only when nobody may write it, so a 0644 file owned by root is an
// ordinary read-write file.
enum class HostEntryKind { missing, file, read_only_file, directory, other };
HostEntryKind inspect_host_entry(const std::filesystem::path& path);

}  // namespace win16::kernel
