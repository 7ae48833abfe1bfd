/*
 * Checks which entries of a host directory a DOS program gets to see, and in what form. SetUp
 * fills C:\VMR with files of different modes and two directories; the tests then ask
 * list_dos_directory for typed listings, resolve_dos_path for a single name and
 * view_host_directory for the reason an entry is hidden. The three must agree, since a program
 * opens by path what a listing showed it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <tuple>

#include "mounted_dirs.h"
#include "win16/kernel.h"
#include "win16/runtime.h"

namespace {

namespace fs = std::filesystem;

class DosListing : public MountedDirs {
protected:
    void SetUp() override {
        MountedDirs::SetUp();
        make("b002.imj", 0644);  // root's usual mode: only the owner may write, still read-write
        make("A001.IMJ", 0666);
        make("C003.IMJ", 0444);  // nobody may write: read-only
        make("D004.IMJ", 0400);
        make("NOTES.TXT", 0644);
        make("README", 0644);
        fs::create_directories(program / "Album");
        fs::create_directories(program / "old.imj");  // a directory is never a file entry
    }

    void make(const char* name, unsigned mode) {
        write_file(program / name, "x");
        // Set after the write, since an ordinary user could not open a 0444 file for writing;
        // setting it explicitly also keeps the umask out.
        fs::permissions(program / name, fs::perms(mode));
    }

    static std::vector<std::string> texts(const std::optional<win16::DosDirListing>& listing) {
        std::vector<std::string> result;
        // A marker of its own keeps a directory that could not be listed apart from one with no
        // matching entries.
        if (!listing) return {"<no listing>"};
        for (const win16::DosDirEntry& entry : listing->entries) result.push_back(entry.text);
        return result;
    }
};

using Texts = std::vector<std::string>;

TEST_F(DosListing, FileTypesSelectEntriesAsDlgDirListDid) {
    // Without DDL_READONLY the read-only files are left out; with it they join the read-write
    // ones, and DDL_EXCLUSIVE then drops the read-write files. The pattern filters files only:
    // *.IMJ still lists [ALBUM]. The order is files, directories, then drives, and the root of C:
    // has no [..]. A path that names a directory lists it as if *.* followed.
    const struct {
        const char* pattern;
        UINT type;
        Texts expected;
    } cases[] = {
        {"C:\\VMR\\*.IMJ", DDL_READWRITE, {"A001.IMJ", "B002.IMJ"}},
        {"C:\\VMR\\*.IMJ", DDL_READONLY, {"A001.IMJ", "B002.IMJ", "C003.IMJ", "D004.IMJ"}},
        {"C:\\VMR\\*.IMJ", DDL_READONLY | DDL_EXCLUSIVE, {"C003.IMJ", "D004.IMJ"}},
        {"C:\\VMR\\*.IMJ", DDL_EXCLUSIVE, {}},
        {"C:\\VMR\\*.*", DDL_READWRITE, {"A001.IMJ", "B002.IMJ", "NOTES.TXT", "README"}},
        {"C:\\VMR\\*.IMJ", DDL_DIRECTORY, {"A001.IMJ", "B002.IMJ", "[..]", "[ALBUM]", "[OLD.IMJ]"}},
        {"C:\\VMR\\*.IMJ", DDL_DIRECTORY | DDL_EXCLUSIVE, {"[..]", "[ALBUM]", "[OLD.IMJ]"}},
        {"C:\\VMR\\*.IMJ", DDL_DRIVES | DDL_EXCLUSIVE, {"[-C-]"}},
        {"C:\\VMR\\*.TXT", DDL_DRIVES | DDL_DIRECTORY, {"NOTES.TXT", "[..]", "[ALBUM]", "[OLD.IMJ]", "[-C-]"}},
        {"c:\\vmr\\b*.imj", DDL_READWRITE, {"B002.IMJ"}},
        {"*.TXT", DDL_READWRITE, {"NOTES.TXT"}},  // the current directory, C:\VMR
        {"C:\\VMR", DDL_READWRITE, {"A001.IMJ", "B002.IMJ", "NOTES.TXT", "README"}},
        {"C:\\VMR\\ALBUM\\*.*", DDL_DIRECTORY, {"[..]"}},
        {"C:\\*.*", DDL_DIRECTORY, {"[VMR]", "[WINDOWS]"}},
        {"C:\\*.*", DDL_READWRITE, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts(win16::list_dos_directory(c.pattern, c.type)), c.expected)
            << c.pattern << " type " << std::hex << c.type;
    }
}

TEST_F(DosListing, ReportsTheDirectoryAndPatternAndKinds) {
    const std::optional<win16::DosDirListing> listing = win16::list_dos_directory(
        "c:\\vmr\\album\\..\\*.imj", DDL_READONLY | DDL_DIRECTORY | DDL_DRIVES);
    ASSERT_TRUE(listing.has_value());
    // The step into album and back out is folded away and the case raised, and the directory ends
    // in a backslash.
    EXPECT_EQ(listing->directory, "C:\\VMR\\");
    EXPECT_EQ(listing->file_pattern, "*.IMJ");
    const std::vector<std::pair<std::string, win16::DosEntryKind>> expected = {
        {"A001.IMJ", win16::DosEntryKind::file},           {"B002.IMJ", win16::DosEntryKind::file},
        {"C003.IMJ", win16::DosEntryKind::read_only_file}, {"D004.IMJ", win16::DosEntryKind::read_only_file},
        {"[..]", win16::DosEntryKind::directory},          {"[ALBUM]", win16::DosEntryKind::directory},
        {"[OLD.IMJ]", win16::DosEntryKind::directory},     {"[-C-]", win16::DosEntryKind::drive},
    };
    std::vector<std::pair<std::string, win16::DosEntryKind>> actual;
    for (const win16::DosDirEntry& entry : listing->entries) actual.push_back({entry.text, entry.kind});
    EXPECT_EQ(actual, expected);
}

// Of host names with one DOS name, the first in byte order is the one a path opens; the
// listing shows that one or, when it is no file, none.
TEST_F(DosListing, EachHostEntryIsSeenAsAPathLookupFindsIt) {
    // Upper-case letters sort before lower-case ones in byte order, so E005.IMJ wins the DOS name
    // from e005.imj. The winner is a FIFO and not a file, so the listing shows neither.
    ASSERT_EQ(::mkfifo((program / "E005.IMJ").c_str(), 0600), 0);
    make("e005.imj", 0644);  // the same DOS name, after the FIFO in byte order
    make("F006.IMJ", 0644);
    make("f006.imj", 0644);
    fs::create_symlink(root / "nowhere", program / "G007.IMJ");
    make("Long name.imj", 0644);
    EXPECT_EQ(texts(win16::list_dos_directory("C:\\VMR\\*.IMJ", DDL_READWRITE)),
              (Texts{"A001.IMJ", "B002.IMJ", "F006.IMJ"}));
    // Lookup still lands on the FIFO and does not fall through to the ordinary file.
    EXPECT_EQ(win16::resolve_dos_path("C:\\VMR\\E005.IMJ"), program / "E005.IMJ");

    using V = win16::DosVisibility;
    std::vector<std::tuple<std::string, V, std::string, std::string>> seen;
    for (const win16::HostEntryView& view : win16::view_host_directory(program)) {
        seen.emplace_back(view.host_name, view.visibility, view.dos_name, view.seen_host_name);
    }
    // In byte order of host names, so b002.imj comes after README. The last field names the entry
    // that took the DOS name and is filled for shadowed entries only.
    const std::vector<std::tuple<std::string, V, std::string, std::string>> expected = {
        {"A001.IMJ", V::seen, "A001.IMJ", ""},
        {"Album", V::seen, "ALBUM", ""},
        {"C003.IMJ", V::seen, "C003.IMJ", ""},
        {"D004.IMJ", V::seen, "D004.IMJ", ""},
        {"E005.IMJ", V::not_file, "E005.IMJ", ""},
        {"F006.IMJ", V::seen, "F006.IMJ", ""},
        {"G007.IMJ", V::dangling_link, "G007.IMJ", ""},
        {"Long name.imj", V::not_dos_name, "", ""},
        {"NOTES.TXT", V::seen, "NOTES.TXT", ""},
        {"README", V::seen, "README", ""},
        {"b002.imj", V::seen, "B002.IMJ", ""},
        {"e005.imj", V::shadowed, "E005.IMJ", "E005.IMJ"},
        {"f006.imj", V::shadowed, "F006.IMJ", "F006.IMJ"},
        {"old.imj", V::seen, "OLD.IMJ", ""},
    };
    EXPECT_EQ(seen, expected);
}

// An empty optional, not an empty list, comes back for a missing directory, a drive other than C:,
// a host directory not found under C:\, and a path climbing above the root.
TEST_F(DosListing, MissingDirectoryGivesNoListing) {
    EXPECT_FALSE(win16::list_dos_directory("C:\\VMR\\NOWHERE\\*.IMJ", DDL_READWRITE).has_value());
    EXPECT_FALSE(win16::list_dos_directory("D:\\*.*", DDL_READWRITE).has_value());
    EXPECT_FALSE(win16::list_dos_directory("C:\\ETC\\*.*", DDL_READWRITE).has_value());
    EXPECT_FALSE(win16::list_dos_directory("C:\\..\\*.*", DDL_READWRITE).has_value());
}

}  // namespace
