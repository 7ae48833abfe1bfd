/*
 * Makes profile writes and reads fail in different ways and checks that WIN.INI keeps its old
 * bytes while reads fall back to the caller's default. Failures come from the injected write
 * steps, from permission bits, from something other than a plain file under the name, from random
 * content and from a missing mount. Each test starts from the same small file, and most compare
 * the bytes on disk afterwards as well as the API's results.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "kernel/profile_testing.h"
#include "forked.h"
#include "mounted_dirs.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;
using win16::kernel::testing::fail_profile_writes;
using win16::kernel::testing::ProfileWriteStep;

// The last line has no line break, so a rewrite that added one would show in the byte comparisons.
const char kOld[] = "; kept\r\n[Vistamere]\r\nDISPLAY=2003\r\n[Other]\r\nX=1";

class ProfileFailures : public MountedDirs {
protected:
    // The base must run first: win_ini() is built from the windows path that it sets.
    void SetUp() override {
        MountedDirs::SetUp();
        write_file(win_ini(), kOld);
    }

    std::vector<std::string> names_in_windows_dir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(windows)) names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProfileFailures, FailedWriteAtAnyStepLeavesTheOldFileWhole) {
    for (ProfileWriteStep step : {ProfileWriteStep::write, ProfileWriteStep::flush, ProfileWriteStep::rename}) {
        // Arms a single failure. The write below uses it up, which is why the write after the loop
        // succeeds without disarming anything.
        fail_profile_writes(1, step);
        EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2004"), FALSE) << static_cast<int>(step);
        EXPECT_EQ(read_file(win_ini()), kOld) << static_cast<int>(step);
        // The value is read back through the API too, so a refused write must not show up in later
        // reads either.
        EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), 2003);
        // No temporary file is left behind.
        EXPECT_EQ(names_in_windows_dir(), (std::vector<std::string>{"WIN.INI", "WIN.INI.lock"}));
    }
    EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2004"), TRUE);
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), 2004);
}

TEST_F(ProfileFailures, OnlyTheAskedNumberOfWritesFail) {
    fail_profile_writes(2, ProfileWriteStep::flush);
    EXPECT_EQ(WriteProfileString("Vistamere", "A", "1"), FALSE);
    EXPECT_EQ(WriteProfileString("Vistamere", "B", "2"), FALSE);
    EXPECT_EQ(WriteProfileString("Vistamere", "C", "3"), TRUE);
    // A was refused and C was saved afterwards. Getting the default for A shows that the later
    // save did not carry the refused key along.
    EXPECT_EQ(GetProfileInt("Vistamere", "A", -1), static_cast<UINT>(-1));
    EXPECT_EQ(GetProfileInt("Vistamere", "C", -1), 3);
}

TEST_F(ProfileFailures, ReadOnlyDirectoryRefusesTheWriteButStillReads) {
    // Only the directory loses its write permission; WIN.INI keeps its own bits. No new file can
    // be made beside it, so a save has nowhere to put one.
    fs::permissions(windows, fs::perms(0555));
    // Permission bits do not bind root, hence the unprivileged run. The body returns a number
    // instead of using EXPECT: 0 means that all held, and another value tells which check failed
    // first.
    const int result = vmr_test::run_unprivileged([] {
        if (GetProfileInt("Vistamere", "DISPLAY", 0) != 2003) return 1;
        if (WriteProfileString("Vistamere", "DISPLAY", "2004") != FALSE) return 2;
        if (WriteProfileString("New", "KEY", "1") != FALSE) return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file(win_ini()), kOld);
}

TEST_F(ProfileFailures, UnreadableFileGivesDefaultsAndIsNeverReplaced) {
    // Anyone may create files here, so a refusal must come from WIN.INI itself and not from its
    // directory.
    fs::permissions(windows, fs::perms(0777));
    fs::permissions(win_ini(), fs::perms(0222));  // writable, but what it holds cannot be kept
    const int result = vmr_test::run_unprivileged([] {
        if (GetProfileInt("Vistamere", "DISPLAY", 7) != 7) return 1;
        if (WriteProfileString("Vistamere", "DISPLAY", "2004") != FALSE) return 2;
        return 0;
    });
    EXPECT_EQ(result, 0);
    fs::permissions(win_ini(), fs::perms::owner_read, fs::perm_options::add);  // to look inside
    EXPECT_EQ(read_file(win_ini()), kOld);
}

TEST_F(ProfileFailures, ReadOnlyWinIniIsReadButNotWritten) {
    // Replacing a file by rename needs write permission only on the directory, so the file's own
    // mode has to be respected on purpose. The mode must also be the same afterwards.
    fs::permissions(win_ini(), fs::perms(0444));
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), 2003);
    EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2004"), FALSE);
    EXPECT_EQ(read_file(win_ini()), kOld);
    EXPECT_EQ(fs::status(win_ini()).permissions(), fs::perms(0444));
}

TEST_F(ProfileFailures, DirectoryOrFifoNamedWinIniGivesDefaults) {
    fs::remove(win_ini());
    // With WIN.INI gone, the lower-case name is the only match for a search in any case, and it is
    // a directory.
    fs::create_directory(windows / "win.ini");
    write_file(windows / "win.ini" / "INSIDE", "kept");
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 2003), 2003);
    EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2004"), FALSE);
    EXPECT_EQ(read_file(windows / "win.ini" / "INSIDE"), "kept");

    // The directory goes first so that the fifo is the only entry the name can match.
    fs::remove_all(windows / "win.ini");
    ASSERT_EQ(::mkfifo(win_ini().c_str(), 0644), 0);
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 2003), 2003);  // does not wait for a writer
    EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2004"), FALSE);
}

TEST_F(ProfileFailures, BinaryGarbageReadsAsDefaultsAndIsKeptOnWrite) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1994);
    std::string garbage(65536, '\0');
    for (char& c : garbage) c = static_cast<char>(random() % 256);
    // The first NUL is at byte 0, so code that took the content for a C string would see an empty
    // file.
    for (std::size_t i = 0; i < garbage.size(); i += 97) garbage[i] = '\0';
    write_file(win_ini(), garbage);

    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 2003), 2003);
    char buffer[16];
    EXPECT_EQ(GetProfileString("Vistamere", "PASSWORD", "", buffer, sizeof buffer), 0);
    EXPECT_EQ(GetProfileString("Vistamere", nullptr, "", buffer, sizeof buffer), 0);

    EXPECT_TRUE(WriteProfileString("Vistamere", "DISPLAY", "2004"));
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 2003), 2004);
    // The new section may only be added behind the garbage, so the first 65536 bytes must come
    // back unchanged.
    const std::string after = read_file(win_ini());
    ASSERT_GE(after.size(), garbage.size());
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
}

TEST_F(ProfileFailures, NoWindowsDirectoryMountedGivesDefaults) {
    // WIN.INI still exists on disk and win_ini() still names it; only the mount is gone. The last
    // check can therefore show that the file was not touched.
    win16::set_mounts({program, {}});
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 2003), 2003);
    EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2004"), FALSE);
    EXPECT_EQ(read_file(win_ini()), kOld);
}

}  // namespace
