// The permission bits of a file, which the session keeps to its owner.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace win16::session::testing {

inline unsigned mode_of(const std::filesystem::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace win16::session::testing
