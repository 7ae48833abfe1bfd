// _lrename: a file of the DOS view takes its new name in one step, and only a read-write
// file of that name is ever replaced.
#include <gtest/gtest.h>

#include <windows.h>

#include "mounted_dirs.h"

namespace {

namespace fs = std::filesystem;

class FileRename : public MountedDirs {};

TEST_F(FileRename, MovesTheFileAndReplacesAReadWriteOneOfTheNewName) {
    write_file(windows / "VMR$$$.BMP", "new picture");
    EXPECT_EQ(_lrename("C:\\WINDOWS\\VMR$$$.BMP", "C:\\WINDOWS\\VMR.BMP"), 0);
    EXPECT_FALSE(fs::exists(windows / "VMR$$$.BMP"));
    EXPECT_EQ(read_file(windows / "VMR.BMP"), "new picture");

    // The existing entry is found without regard to case and keeps its host name.
    fs::remove(windows / "VMR.BMP");
    write_file(windows / "vmr.bmp", "old picture");
    write_file(windows / "vmr$$$.bmp", "newer picture");
    EXPECT_EQ(_lrename("c:\\windows\\VMR$$$.BMP", "C:\\WINDOWS\\VMR.BMP"), 0);
    EXPECT_EQ(read_file(windows / "vmr.bmp"), "newer picture");
    EXPECT_FALSE(fs::exists(windows / "vmr$$$.bmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(windows), fs::directory_iterator()), 1);

    // A read-only source may be renamed; it stays read-only.
    write_file(windows / "OLD.TXT", "kept");
    fs::permissions(windows / "OLD.TXT", fs::perms(0444));
    EXPECT_EQ(_lrename("C:\\WINDOWS\\OLD.TXT", "C:\\WINDOWS\\NEW.TXT"), 0);
    EXPECT_EQ(read_file(windows / "NEW.TXT"), "kept");
    EXPECT_EQ(fs::status(windows / "NEW.TXT").permissions() & fs::perms::all, fs::perms(0444));
}

TEST_F(FileRename, RefusesWhatDosWouldNotOverwriteAndPathsThatNameNoFile) {
    write_file(windows / "TEMP.BMP", "new");
    write_file(windows / "LOCKED.BMP", "locked");
    fs::permissions(windows / "LOCKED.BMP", fs::perms(0444));
    fs::create_directories(windows / "SUB.BMP");
    fs::create_directories(windows / "DIR");
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\WINDOWS\\LOCKED.BMP"},  // read-only target
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\WINDOWS\\SUB.BMP"},     // a directory
        {"C:\\WINDOWS\\MISSING.BMP", "C:\\WINDOWS\\X.BMP"},    // no such source
        {"C:\\WINDOWS\\DIR", "C:\\WINDOWS\\X.BMP"},            // a directory is no file
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\NOWHERE\\X.BMP"},       // outside the mounts
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\WINDOWS\\NO\\X.BMP"},   // no such directory
        {"C:\\WINDOWS\\TEMP.BMP", "D:\\X.BMP"},
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\..\\X.BMP"},
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\"},
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\WINDOWS"},  // a mount itself
        {"C:\\WINDOWS\\TEMP.BMP", "C:\\WINDOWS\\LONGER_NAME.BMP"},
        {"C:\\WINDOWS\\TEMP.BMP", nullptr},
        {nullptr, "C:\\WINDOWS\\X.BMP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_lrename(c.from, c.to), HFILE_ERROR)
            << (c.from ? c.from : "null") << " -> " << (c.to ? c.to : "null");
    }
    EXPECT_EQ(read_file(windows / "TEMP.BMP"), "new");
    EXPECT_EQ(read_file(windows / "LOCKED.BMP"), "locked");
    EXPECT_TRUE(fs::is_directory(windows / "SUB.BMP"));
}

}  // namespace
