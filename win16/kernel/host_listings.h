// The names the DOS view sees in host directories. Each directory is read once and kept
// while its change stamp stays the same and settled, so that a lookup in a folder of a
// thousand photos does not read the folder again; any change another process makes shows
// at the next lookup.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel {

// What the directory itself tells of an entry. An entry keeps its type for as long as the
// directory stays the same; a symbolic link may point elsewhere at any time.
enum class HostNameType { directory, regular_file, other, ask };

struct HostName {
    std::string dos_name;   // upper case
    std::string host_name;  // as the host spells it
    HostNameType type = HostNameType::ask;
};

struct HostListing {
    // By DOS name, one entry a DOS name: of several host names the first in byte order.
    std::vector<HostName> names;

    const HostName* find(std::string_view dos_name) const;  // dos_name in upper case
};

// The listing of a host directory as it is now; nullptr when `directory` is not one.
std::shared_ptr<const HostListing> host_listing(const std::filesystem::path& directory);

// Drops every kept listing (new mounts).
void forget_host_listings();

}  // namespace win16::kernel

namespace win16::kernel::testing {

// How many times a host directory has been read for its names since the process started.
std::uint64_t host_directory_reads();

}  // namespace win16::kernel::testing
