// A fixture with fresh program and Windows directories mounted as C:\VMR\ and
// C:\WINDOWS\, removed again after each test.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "kernel/profile_testing.h"
#include "temp_dir.h"
#include "win16/runtime.h"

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
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }

    static void write_file(const std::filesystem::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    static std::string read_file(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path win_ini() const { return windows / "WIN.INI"; }

    // Runs `body` in a child process that file permissions bind even when the tests run as
    // root; returns its exit code. Root keeps its own user id and so still owns the test's
    // files and reaches them through any TMPDIR or umask; it only loses its right to ignore
    // their permission bits.
    static int run_unprivileged(const std::function<int()>& body) {
        return run_in_child([&] { return give_up_permission_override() ? body() : 100; });
    }

    static bool give_up_permission_override() {
        if (::geteuid() != 0) return true;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct sets[2] = {};
        if (::syscall(SYS_capget, &header, sets) != 0) return false;
        for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            sets[capability / 32].effective &= ~(1u << (capability % 32));
        }
        return ::syscall(SYS_capset, &header, sets) == 0;
    }

    // Runs `body` in a child process (for limits that must not reach the test runner);
    // returns its exit code.
    static int run_in_child(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
    }

    vmr_test::TempDir scratch{"vmr-kfiles"};
    std::filesystem::path root;
    std::filesystem::path program;
    std::filesystem::path windows;
};
