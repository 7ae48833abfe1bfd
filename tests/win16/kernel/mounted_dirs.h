// A fixture with fresh program and Windows directories mounted as C:\VMR\ and
// C:\WINDOWS\, removed again after each test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/profile_testing.h"
#include "temp_dir.h"
#include "win16/runtime.h"

// Gives each test its own program and windows directories below a scratch directory and points the
// runtime's mounts at them. SetUp and TearDown both disarm injected profile write failures, and
// TearDown clears the mounts, so neither leaks into the next test. A derived fixture that
// overrides SetUp must call this one first, because the paths are empty until it has run.
class MountedDirs : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.path();
        program = root / "program";
        windows = root / "windows";
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(windows);
        win16::set_mounts({program, windows});
        win16::kernel::testing::fail_profile_writes(0, win16::kernel::testing::ProfileWriteStep::write);
    }

    void TearDown() override {
        win16::kernel::testing::fail_profile_writes(0, win16::kernel::testing::ProfileWriteStep::write);
        win16::set_mounts({});
        std::error_code error;
        // Tests take permission bits away, which could stop the tree from being deleted. A
        // directory gets its owner bits back before the iterator advances, and so before the walk
        // goes down into it.
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }

    // Binary mode keeps CR, LF and NUL bytes exactly as given; an existing file is replaced.
    static void write_file(const std::filesystem::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    // A file that cannot be opened reads as an empty string.
    static std::string read_file(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path win_ini() const { return windows / "WIN.INI"; }

    vmr_test::TempDir scratch{"vmr-kfiles"};
    std::filesystem::path root;
    std::filesystem::path program;
    std::filesystem::path windows;
};
