/*
 * Checks how DOS paths map onto two host directories, C:\VMR for the program files and C:\WINDOWS
 * for the settings, and how the host directory behind C:\WINDOWS is chosen. Path tests put real
 * files into the mounts under host names of mixed case, then ask for them by DOS name and compare
 * the host path that comes back. The current DOS directory is state shared by path lookups, and
 * setting the mounts puts it back to C:\VMR. The settings tests work through environment variables
 * instead, which their fixture clears beforehand and restores.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mounted_dirs.h"
#include "scoped_env.h"
#include "win16/kernel.h"
#include "win16/user.h"
#include "win16/runtime.h"

namespace {

namespace fs = std::filesystem;
using win16::resolve_dos_path;

class DosPaths : public MountedDirs {};

TEST_F(DosPaths, ResolvesWithoutRegardToCaseInBothMounts) {
    write_file(program / "Photo01.imj", "x");
    fs::create_directories(program / "Sub");
    write_file(program / "Sub" / "deep.txt", "x");
    write_file(windows / "win.ini", "");

    const struct {
        const char* dos;
        fs::path host;
    } cases[] = {
        {"C:\\VMR\\PHOTO01.IMJ", program / "Photo01.imj"},
        {"c:\\vmr\\photo01.imj", program / "Photo01.imj"},
        {"C:/VMR/Photo01.IMJ", program / "Photo01.imj"},
        {"\\VMR\\PHOTO01.IMJ", program / "Photo01.imj"},
        {"PHOTO01.IMJ", program / "Photo01.imj"},  // relative to C:\VMR, the start directory
        {"C:photo01.imj", program / "Photo01.imj"},
        {".\\SUB\\..\\PHOTO01.IMJ", program / "Photo01.imj"},
        {"C:\\VMR\\SUB\\DEEP.TXT", program / "Sub" / "deep.txt"},
        {"C:\\VMR\\SUB\\", program / "Sub"},
        {"C:\\VMR", program},
        {"C:\\WINDOWS\\WIN.INI", windows / "win.ini"},
        {"..\\WINDOWS\\WIN.INI", windows / "win.ini"},  // moving between the mounts is fine
        {"C:\\VMR\\..\\WINDOWS\\.\\WIN.INI.", windows / "win.ini"},
    };
    // An empty result becomes the text "<not found>", so a failed lookup shows as an unequal path
    // beside its DOS name and the remaining cases still run.
    for (const auto& c : cases) {
        EXPECT_EQ(resolve_dos_path(c.dos).value_or("<not found>"), c.host) << c.dos;
    }
}

TEST_F(DosPaths, NothingOutsideTheMountsIsFound) {
    write_file(root / "SECRET.TXT", "x");
    write_file(program / "PHOTO.IMJ", "x");
    const char* outside[] = {
        "C:\\SECRET.TXT",
        "C:\\VMR\\..\\SECRET.TXT",
        "C:\\VMR\\..\\..\\SECRET.TXT",
        "..\\..\\SECRET.TXT",
        "C:\\..\\VMR\\PHOTO.IMJ",
        "D:\\VMR\\PHOTO.IMJ",
        "A:PHOTO.IMJ",
        "C:\\PROGRAM\\PHOTO.IMJ",  // the host name of the mount is not a DOS name
        "C:\\VMR\\MISSING.IMJ",
        "C:\\VMR\\PHOTO.IMJ\\X",
        "C:\\VMR\\P*.IMJ",
        "",
        "C:\\",
    };
    for (const char* dos : outside) {
        EXPECT_FALSE(resolve_dos_path(dos).has_value()) << dos;
    }
}

TEST_F(DosPaths, HostNamesThatAreNot83AsciiAreInvisible) {
    // In turn these break the 8.3 form by a long base name, a four-letter extension, a non-ASCII
    // letter, a space and a second dot. The third literal is split because a hex escape takes as
    // many hex digits as follow, and would otherwise swallow the "be" of "ber".
    for (const char* host : {"LongPhotoName.imj", "photo.jpeg",
                             "\xC3\xBC"
                             "ber.imj",
                             "a b.imj", "x.y.imj"}) {
        write_file(program / host, "x");
    }
    // One valid name makes the listing non-empty, so the test tells filtering from a listing that
    // finds nothing at all.
    write_file(program / "SHORT.IMJ", "x");
    const std::optional<win16::DosDirListing> listing = win16::list_dos_directory("C:\\VMR\\*.*", DDL_READWRITE);
    ASSERT_TRUE(listing.has_value());
    ASSERT_EQ(listing->entries.size(), 1u);
    EXPECT_EQ(listing->entries[0].text, "SHORT.IMJ");
    // Nor can a DOS path reach them, not even as DOS would truncate the name.
    EXPECT_FALSE(resolve_dos_path("C:\\VMR\\LONGPHOTONAME.IMJ"));
    // LONGPHOT is the first eight letters of LongPhotoName, and PHOTO.JPE below keeps three
    // letters of "jpeg".
    EXPECT_FALSE(resolve_dos_path("C:\\VMR\\LONGPHOT.IMJ"));
    EXPECT_FALSE(resolve_dos_path("C:\\VMR\\PHOTO.JPE"));
}

// When host names differ only in case, the all-capitals one wins, in the listing and in lookup
// alike, even if the request is spelled in small letters. Two separate files exist here only on a
// case-sensitive host file system.
TEST_F(DosPaths, SameNameInTwoCasesIsOneEntry) {
    write_file(program / "a.imj", "lower");
    write_file(program / "A.IMJ", "upper");
    const std::optional<win16::DosDirListing> listing = win16::list_dos_directory("C:\\VMR\\*.IMJ", DDL_READWRITE);
    ASSERT_TRUE(listing.has_value());
    ASSERT_EQ(listing->entries.size(), 1u);
    EXPECT_EQ(listing->entries[0].text, "A.IMJ");
    EXPECT_EQ(resolve_dos_path("C:\\VMR\\a.imj"), program / "A.IMJ");
}

TEST_F(DosPaths, CurrentDirectoryGovernsRelativePaths) {
    write_file(windows / "WIN.INI", "");
    EXPECT_EQ(win16::current_dos_dir(), "C:\\VMR");

    // The stored directory is normalised: capitals, and no trailing backslash.
    EXPECT_TRUE(win16::set_current_dos_dir("c:\\windows\\"));
    EXPECT_EQ(win16::current_dos_dir(), "C:\\WINDOWS");
    EXPECT_EQ(resolve_dos_path("win.ini"), windows / "WIN.INI");

    EXPECT_TRUE(win16::set_current_dos_dir(".."));
    EXPECT_EQ(win16::current_dos_dir(), "C:\\");
    EXPECT_EQ(resolve_dos_path("WINDOWS\\WIN.INI"), windows / "WIN.INI");
    EXPECT_FALSE(win16::set_current_dos_dir(".."));  // the root has no parent

    // A refused change, whether to an unknown directory, a file or another drive, leaves the
    // current directory as it was.
    EXPECT_FALSE(win16::set_current_dos_dir("C:\\NOWHERE"));
    EXPECT_FALSE(win16::set_current_dos_dir("C:\\WINDOWS\\WIN.INI"));
    EXPECT_FALSE(win16::set_current_dos_dir("D:\\"));
    EXPECT_EQ(win16::current_dos_dir(), "C:\\");

    win16::set_mounts(win16::mounts());
    EXPECT_EQ(win16::current_dos_dir(), "C:\\VMR");
}

// The text has 10 characters and needs 11 bytes with its terminator. Success returns the length
// without the terminator, so 11 bytes just suffice and give 10; a buffer of 10 gives 11 and is
// left untouched.
TEST(WindowsDirectory, IsCWindowsBoundedByTheBuffer) {
    char buffer[144];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectory(buffer, 11), 10);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectory(buffer, 10), 11);  // too small: the size needed
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), 11);
}

// None of the places a Windows directory is looked for is set, and each is put back after.
class DefaultWindowsDir : public MountedDirs {
    // gtest builds a new fixture object for each test, so a body starts with these three unset and
    // its own plain setenv calls need no cleanup.
    vmr_test::ScopedEnv no_windows_dir_{"WIN16_WINDOWS_DIR", nullptr};
    vmr_test::ScopedEnv no_config_home_{"XDG_CONFIG_HOME", nullptr};
    vmr_test::ScopedEnv no_home_{"HOME", nullptr};
};

// Sources are added from weakest to strongest while the earlier ones stay set, so each step shows
// the new one winning. A relative XDG_CONFIG_HOME is passed over in favour of HOME. The option and
// WIN16_WINDOWS_DIR are taken as they stand, with no "vistamere" appended.
TEST_F(DefaultWindowsDir, OptionThenEnvironmentThenXdgThenHome) {
    std::string error;
    ::setenv("HOME", (root / "home").c_str(), 1);
    EXPECT_EQ(win16::resolve_windows_dir(std::nullopt, &error), root / "home" / ".config" / "vistamere") << error;

    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(win16::resolve_windows_dir(std::nullopt, &error), root / "home" / ".config" / "vistamere") << error;

    ::setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
    EXPECT_EQ(win16::resolve_windows_dir(std::nullopt, &error), root / "xdg" / "vistamere") << error;

    fs::create_directories(root / "env");
    ::setenv("WIN16_WINDOWS_DIR", (root / "env").c_str(), 1);
    EXPECT_EQ(win16::resolve_windows_dir(std::nullopt, &error), root / "env") << error;

    fs::create_directories(root / "option");
    EXPECT_EQ(win16::resolve_windows_dir(root / "option", &error), root / "option") << error;
}

// Only the default is made, and made private (it will hold the password's stored form);
// one named by hand must already be a directory, so that a typing mistake shows.
TEST_F(DefaultWindowsDir, OnlyTheDefaultIsMadeWithModeSevenHundred) {
    std::string error;
    ::setenv("HOME", (root / "home").c_str(), 1);
    ASSERT_TRUE(win16::resolve_windows_dir(std::nullopt, &error)) << error;
    // Not even "home" exists beforehand, so three levels are made and each must be private, not
    // just the last.
    for (const char* made : {"home", "home/.config", "home/.config/vistamere"}) {
        struct stat info {};
        ASSERT_EQ(::stat((root / made).c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }

    write_file(root / "a-file", "not a directory");
    // Exactly one of option and environment is set in a row; the failure message below relies on
    // that.
    struct Case {
        const char* option;       // nullptr: from $WIN16_WINDOWS_DIR
        const char* environment;  // nullptr: unset
        const char* expected_in_error;
    };
    const Case cases[] = {
        {"missing/deeper", nullptr, "does not exist"},
        {"a-file", nullptr, "is not a directory"},
        {nullptr, "missing-too", "$WIN16_WINDOWS_DIR"},
        {nullptr, "a-file", "is not a directory"},
    };
    // HOME still names a usable default, so falling back to it after a bad named directory would
    // return a value and fail the test.
    for (const Case& c : cases) {
        if (c.environment)
            ::setenv("WIN16_WINDOWS_DIR", (root / c.environment).c_str(), 1);
        else
            ::unsetenv("WIN16_WINDOWS_DIR");
        std::optional<fs::path> option;
        if (c.option) option = root / c.option;
        // Clearing keeps the message of the previous row from satisfying the search.
        error.clear();
        EXPECT_FALSE(win16::resolve_windows_dir(option, &error)) << (c.option ? c.option : c.environment);
        EXPECT_NE(error.find(c.expected_in_error), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(root / "missing")) << "nothing of a path named by hand is made";
    EXPECT_FALSE(fs::exists(root / "missing-too"));

    // A default that cannot be a directory is refused too, not run on without settings.
    ::unsetenv("WIN16_WINDOWS_DIR");
    ::setenv("XDG_CONFIG_HOME", (root / "a-file").c_str(), 1);
    // XDG_CONFIG_HOME is absolute but names a plain file, so no directory can be made below it,
    // and the valid HOME is not tried instead.
    error.clear();
    EXPECT_FALSE(win16::resolve_windows_dir(std::nullopt, &error));
    EXPECT_NE(error.find("cannot create the settings directory"), std::string::npos) << error;
}

}  // namespace
