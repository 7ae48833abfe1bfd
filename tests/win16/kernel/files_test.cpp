/*
 * Exercises the Win16 file calls on real files in the mounted directories: OpenFile in its several
 * modes, then reading, writing, seeking and closing through the handle it returns. Results are
 * checked from both sides, by return value and DOS error code and by what the host file holds
 * afterwards. Handles come from a limited table, so a test that opens files closes them again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <vector>

#include "forked.h"
#include "mounted_dirs.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;
// _lread and _lwrite return an unsigned count, so their failure value is HFILE_ERROR converted to
// UINT.
constexpr UINT kError = static_cast<UINT>(HFILE_ERROR);

class Files : public MountedDirs {
protected:
    // Makes data in which misplaced blocks show. The low byte of i * 7 alone repeats every 256
    // bytes; i / 251 breaks that, so byte 0 is 0 while byte 256 is 1792 + 1, which leaves 1.
    static std::string bytes(std::size_t count) {
        std::string data(count, '\0');
        for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
        return data;
    }
};

TEST_F(Files, CreateWriteCloseAndReadBack) {
    OFSTRUCT info;
    const HFILE file = OpenFile("c:\\windows\\vmr.bmp", &info, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(info.szPathName, "C:\\WINDOWS\\VMR.BMP");
    EXPECT_EQ(info.nErrCode, 0);

    // Pieces as a huge write makes them: 32,767 bytes and then the rest.
    const std::string data = bytes(65535 + 100);
    // The pieces add up to the full length: 32767 + 32767 = 65534, and 101 more make 65635.
    EXPECT_EQ(_lwrite(file, data.data(), 32767), 32767);
    EXPECT_EQ(_lwrite(file, data.data() + 32767, 32767), 32767);
    EXPECT_EQ(_lwrite(file, data.data() + 65534, 101), 101);
    EXPECT_EQ(_lwrite(file, data.data(), 0), 0);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(read_file(windows / "VMR.BMP"), data);

    const HFILE again = OpenFile("C:\\WINDOWS\\VMR.BMP", &info, OF_READ);
    ASSERT_NE(again, HFILE_ERROR);
    std::vector<char> back(70000, '#');
    EXPECT_EQ(_lread(again, back.data(), 65535), 65535);
    // Only 100 bytes remain after the first 65535, so a request for 1000 returns a short count and
    // not an error.
    EXPECT_EQ(_lread(again, back.data() + 65535, 1000), 100);
    EXPECT_EQ(_lread(again, back.data(), 10), 0);  // at the end
    EXPECT_EQ(std::string(back.data(), data.size()), data);
    // Origin 0 counts from the start and 2 from the end; the result is the new position, so
    // seeking 0 from the end yields the file size.
    EXPECT_EQ(_llseek(again, 10, 0), 10);
    EXPECT_EQ(_llseek(again, 0, 2), static_cast<LONG>(data.size()));
    EXPECT_EQ(_lclose(again), 0);
}

// Creation reuses the host entry that matches without regard to case and truncates it. Three bytes
// written over a longer text would leave a tail if it did not, and a second file in capitals must
// not appear.
TEST_F(Files, CreateEmptiesTheExistingFileWhateverItsCase) {
    write_file(windows / "vmr.bmp", "an older and longer wallpaper");
    OFSTRUCT info;
    const HFILE file = OpenFile("C:\\WINDOWS\\VMR.BMP", &info, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(read_file(windows / "vmr.bmp"), "new");
    EXPECT_FALSE(fs::exists(windows / "VMR.BMP"));
}

TEST_F(Files, OpenFailuresGiveHfileErrorAndTheDosError) {
    write_file(windows / "LOCKED.TXT", "x");
    fs::permissions(windows / "LOCKED.TXT", fs::perms(0444));
    fs::create_directories(windows / "SUB");
    // Error 2 means the directory exists but the file does not. Error 3 means the path cannot be
    // reached or the name cannot exist there, and 5 that the target is a directory or read-only.
    // Error 12 answers access mode 3, which is none of read, write or read-write.
    const struct {
        const char* path;
        UINT mode;
        UINT error;
    } cases[] = {
        {"C:\\WINDOWS\\MISSING.TXT", OF_READ, 2},
        {"C:\\WINDOWS\\NOWHERE\\MISSING.TXT", OF_READWRITE, 3},
        {"C:\\WINDOWS\\NOWHERE\\NEW.TXT", OF_CREATE | OF_READWRITE, 3},
        {"C:\\WINDOWS\\LONGFILENAME.BMP", OF_CREATE | OF_READWRITE, 3},  // not an 8.3 name
        {"C:\\NEW.TXT", OF_CREATE | OF_READWRITE, 3},                    // the root is not a mount
        {"C:\\WINDOWS", OF_CREATE | OF_READWRITE, 3},
        {"D:\\NEW.TXT", OF_CREATE | OF_READWRITE, 3},
        {"C:\\WINDOWS\\..\\..\\NEW.TXT", OF_CREATE | OF_READWRITE, 3},
        {"C:\\WINDOWS\\SUB", OF_READ, 5},
        {"C:\\WINDOWS\\SUB", OF_CREATE | OF_READWRITE, 5},
        {"C:\\WINDOWS\\LOCKED.TXT", OF_WRITE, 5},  // the read-only attribute holds even for root
        {"C:\\WINDOWS\\LOCKED.TXT", OF_CREATE | OF_READWRITE, 5},
        {"C:\\WINDOWS\\LOCKED.TXT", 3, 12},
    };
    for (const auto& c : cases) {
        OFSTRUCT info;
        EXPECT_EQ(OpenFile(c.path, &info, c.mode), HFILE_ERROR) << c.path;
        EXPECT_EQ(info.nErrCode, c.error) << c.path;
    }
    // The refused create must fail before it truncates anything.
    EXPECT_EQ(read_file(windows / "LOCKED.TXT"), "x");
    EXPECT_EQ(OpenFile("C:\\WINDOWS\\X.TXT", nullptr, OF_CREATE), HFILE_ERROR);
    OFSTRUCT info;
    EXPECT_EQ(OpenFile(nullptr, &info, OF_READ), HFILE_ERROR);

    const HFILE readable = OpenFile("C:\\WINDOWS\\LOCKED.TXT", &info, OF_READ);
    EXPECT_NE(readable, HFILE_ERROR);
    EXPECT_EQ(_lwrite(readable, "y", 1), kError);  // opened for reading only
    EXPECT_EQ(_lclose(readable), 0);
}

TEST_F(Files, ExistParseAndDelete) {
    write_file(program / "photo.imj", "x");
    OFSTRUCT info;
    const HFILE exist = OpenFile("photo.imj", &info, OF_EXIST);
    EXPECT_GE(exist, 0);
    EXPECT_STREQ(info.szPathName, "C:\\VMR\\PHOTO.IMJ");
    EXPECT_EQ(_lclose(exist), HFILE_ERROR);  // OF_EXIST closed it again
    EXPECT_EQ(OpenFile("C:\\VMR\\OTHER.IMJ", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 2);

    // OF_PARSE only works on the text: "sub" does not exist on the host, yet "sub\.." folds away,
    // and no file is made.
    EXPECT_EQ(OpenFile("c:\\vmr\\sub\\..\\new.txt", &info, OF_PARSE), 0);
    EXPECT_STREQ(info.szPathName, "C:\\VMR\\NEW.TXT");
    EXPECT_FALSE(fs::exists(program / "NEW.TXT"));

    EXPECT_NE(OpenFile("C:\\VMR\\PHOTO.IMJ", &info, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(program / "photo.imj"));
    EXPECT_EQ(OpenFile("C:\\VMR\\PHOTO.IMJ", &info, OF_DELETE), HFILE_ERROR);
}

TEST_F(Files, BadHandlesGiveErrorsNeverACrash) {
    char buffer[8] = {};
    // With nothing open, 0 and 4 lie below the first handle given out, 5 is in range but unused,
    // and 300 and 32767 lie beyond the table.
    for (HFILE bad : {HFILE(-1), HFILE(0), HFILE(4), HFILE(5), HFILE(300), HFILE(32767)}) {
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
        EXPECT_EQ(_lwrite(bad, buffer, 1), kError) << bad;
        EXPECT_EQ(_lread(bad, buffer, 1), kError) << bad;
        EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR) << bad;
    }
    OFSTRUCT info;
    const HFILE file = OpenFile("C:\\VMR\\A.TXT", &info, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // A null buffer with a non-zero count is an error, but the handle stays open and closes
    // normally.
    EXPECT_EQ(_lwrite(file, nullptr, 5), kError);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, buffer, 1), kError);
}

TEST_F(Files, HandlesAreSmallAndReused) {
    OFSTRUCT info;
    std::vector<HFILE> open;
    for (;;) {
        const HFILE file = OpenFile("C:\\VMR\\SAME.TXT", &info, OF_CREATE | OF_READWRITE);
        if (file == HFILE_ERROR) break;
        EXPECT_GE(file, 5);
        EXPECT_LT(file, 256);
        open.push_back(file);
        // Stops the loop if opening never fails.
        ASSERT_LT(open.size(), 1000u);
    }
    EXPECT_EQ(info.nErrCode, 4);  // too many open files
    EXPECT_GE(open.size(), 20u);
    // With the table full, the closed handle is the one free slot, so the next open must return
    // it. open[3] therefore names an open file again and the final loop can close every entry.
    const HFILE freed = open[3];
    EXPECT_EQ(_lclose(freed), 0);
    EXPECT_EQ(OpenFile("C:\\VMR\\SAME.TXT", &info, OF_READ), freed);
    for (HFILE file : open) EXPECT_EQ(_lclose(file), 0);
}

// The limit applies to a whole process, so it is set in a child. With SIGXFSZ ignored, a write
// past the limit fails instead of killing the child. Of 300 bytes 100 fit, and the next write
// returns 0, not the error value. The exit code tells the parent which step failed.
TEST_F(Files, FullDiskWritesWhatFitsAndReportsTheCount) {
    // A file size limit stands in for a full disk.
    const int result = vmr_test::run_in_child([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
        OFSTRUCT info;
        const HFILE file = OpenFile("C:\\WINDOWS\\FULL.BIN", &info, OF_CREATE | OF_READWRITE);
        if (file == HFILE_ERROR) return 2;
        char data[300] = {};
        if (_lwrite(file, data, sizeof data) != 100) return 3;
        if (_lwrite(file, data, 10) != 0) return 4;
        return _lclose(file) == 0 ? 0 : 5;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fs::file_size(windows / "FULL.BIN"), 100u);
}

}  // namespace
