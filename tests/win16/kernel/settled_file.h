// Waits until a file's times lie far enough in the past for a kept copy of it to be trusted;
// until then each read would read the file again. For tests that count the reads.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "kernel/change_stamp.h"

namespace win16::kernel::testing {

inline void wait_until_settled(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const timespec clock = stamp_clock_now();
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) break;
        if (is_settled(change_stamp_of(info), clock)) return;
        ::usleep(1000);
    }
    ADD_FAILURE() << path << " did not settle";
}

}  // namespace win16::kernel::testing
