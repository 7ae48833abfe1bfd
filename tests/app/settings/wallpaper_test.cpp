// The Wallpaper button in the running program: which photo vmr.bmp holds, the wallpaper
// setting, the wait cursor, and the failures that must leave the old file and wallpaper.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "forked.h"
#include "settings_fixture.h"
#include "shell/app_state.h"
#include "win16/inspect.h"
#include "win16/runtime.h"

namespace settings_test {
namespace {

namespace fs = std::filesystem;

const std::string kPhoto = photo_text(40, 30, 24);
// Its 307,200 bytes of pixels go well past the 64 KiB file limit set in the full-disk test.
const std::string kBigPhoto = photo_text(640, 480, 8);  // about 300 KB

// The bitmap file the command writes of a photo: 14 header bytes, then the DIB block.
std::vector<std::uint8_t> bitmap_file_of(const std::vector<std::uint8_t>& dib) {
    // The expected file is put together here independently of the program. The vector starts
    // zeroed, which leaves the reserved bytes 6 to 9 at 0. The DIB must hold at least its header.
    std::vector<std::uint8_t> file(14 + dib.size());
    file[0] = 'B';
    file[1] = 'M';
    const DWORD size = static_cast<DWORD>(dib.size() + 14);
    std::memcpy(file.data() + 2, &size, 4);
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    // A 24-bit photo with biClrUsed 0 has no table, so its bits start at 14 + 40 = 54; an 8-bit
    // one has 4 << 8 = 1024 bytes of table and starts at 1078.
    const DWORD table = header.biClrUsed ? header.biClrUsed * 4 : header.biBitCount <= 8 ? 4u << header.biBitCount : 0;
    const DWORD off_bits = 14 + 40 + table;
    std::memcpy(file.data() + 10, &off_bits, 4);
    std::copy(dib.begin(), dib.end(), file.begin() + 14);
    return file;
}

// The files of a directory, but for the profile store's own lock.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "WIN.INI.lock") names.push_back(name);
    }
    // Directory iteration has no set order, so the names are sorted to compare directly with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

class WallpaperCommandTest : public SettingsTest {
protected:
    void make_photos(int count, const std::string& text = kPhoto) const {
        // The single digit after "VMR00" keeps the names in numeric order for counts up to 9:
        // catalogue index 0 is VMR001.IMJ, index 2 is VMR003.IMJ.
        for (int i = 1; i <= count; ++i) make_photo("VMR00" + std::to_string(i) + ".IMJ", text);
    }
    std::vector<std::uint8_t> wallpaper_file() const { return read_file(windows_dir() / "VMR.BMP"); }
    // Assumes the photo was made with kPhoto, the default of make_photos(); only the name then
    // distinguishes one result from another.
    static std::vector<std::uint8_t> file_of(const std::string& photo) {
        return bitmap_file_of(expected_dib(kPhoto, photo));
    }
    std::string desktop_wallpaper() const {
        char text[TEXT_SIZE];
        GetProfileString("Desktop", "Wallpaper", "<none>", text, TEXT_SIZE);
        return text;
    }
    // An earlier vmr.bmp and wallpaper that a failed command must leave alone.
    void leave_earlier_wallpaper() const {
        // The old content is not a bitmap at all, so even a partial rewrite would show.
        std::ofstream(windows_dir() / "VMR.BMP", std::ios::binary) << "earlier picture";
        write_win_ini("[Desktop]\r\nWallpaper=C:\\WINDOWS\\vmr.bmp\r\n");
    }
    // The exact list of names catches a leftover temporary file, and the two content checks catch
    // a changed picture or profile.
    void expect_earlier_wallpaper_kept() const {
        EXPECT_EQ(names_in(windows_dir()), (std::vector<std::string>{"VMR.BMP", "WIN.INI"})) << "no temporary file";
        const std::vector<std::uint8_t> earlier = read_file(windows_dir() / "VMR.BMP");
        EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "earlier picture");
        EXPECT_EQ(win_ini(), "[Desktop]\r\nWallpaper=C:\\WINDOWS\\vmr.bmp\r\n");
    }
};

TEST_F(WallpaperCommandTest, InCyclingModeItIsTheFirstPhotoWhereverTheCycleIs) {
    make_photos(3);
    write_win_ini("[Vistamere]\r\nDISPLAY=2004\r\n");
    std::vector<HWND> told;
    std::size_t blocks_before = 0;
    then([&] {
        // Puts the cycle away from its start, so that getting VMR001 shows the position was not
        // used.
        app.sequence_pos = 2;
        // Counted before the click and compared afterwards: the decoder allocates a block for the
        // DIB, and the command must have freed it by then.
        blocks_before = win16::live_global_blocks();
        win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
            if (d.message == WM_WININICHANGE) told.push_back(d.hwnd);
        });
        click_control(2022);
    });
    then([&] {
        // The observer is removed before the checks, so messages sent later, while the program
        // closes, are not added to the list.
        win16::inspect::observe_deliveries({});
        ASSERT_EQ(decodes.size(), 1u);
        EXPECT_EQ(decodes[0].path, "C:\\VMR\\VMR001.IMJ");
        EXPECT_FALSE(decodes[0].had_abort_proc) << "no input is watched";
        EXPECT_EQ(decodes[0].cursor_shape, "wait");
        EXPECT_EQ(decodes[0].capture, app.hwnd_main);
        EXPECT_EQ(win16::inspect::cursor().shape, "arrow") << "the cursor comes back";
        EXPECT_EQ(GetCapture(), HWND{});
        EXPECT_EQ(app.sequence_pos, 2) << "the choice moves nothing";
        EXPECT_EQ(win16::live_global_blocks(), blocks_before);
        EXPECT_EQ(app.settings_dirty, 0);
        EXPECT_EQ(desktop_wallpaper(), "C:\\WINDOWS\\vmr.bmp");
        // Every top-level window is told: the main window and the full-screen one.
        EXPECT_EQ(told.size(), 2u);
        EXPECT_NE(std::find(told.begin(), told.end(), app.hwnd_main), told.end());
        EXPECT_NE(std::find(told.begin(), told.end(), app.hwnd_full), told.end());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(wallpaper_file(), file_of("VMR001.IMJ"));
    EXPECT_EQ(names_in(windows_dir()), (std::vector<std::string>{"VMR.BMP", "WIN.INI"}));
}

TEST_F(WallpaperCommandTest, InSelectedModeItIsTheSelectedPhotoAndAnotherPressReplacesIt) {
    make_photos(3);
    write_win_ini("[Vistamere]\r\nDISPLAY=2005\r\nINDEX=2\r\n");
    then([&] { click_control(2022); });
    then([&] {
        // Checked between the two presses, because the second one overwrites this file. INDEX=2
        // counts from zero and so means the third photo.
        EXPECT_EQ(read_file(windows_dir() / "VMR.BMP"), file_of("VMR003.IMJ"));
        app.photo_index = 0;
        click_control(2022);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(wallpaper_file(), file_of("VMR001.IMJ"));
    // Two decodes for two presses: the second is made afresh from the photo now selected.
    ASSERT_EQ(decodes.size(), 2u);
    EXPECT_EQ(decodes[1].path, "C:\\VMR\\VMR001.IMJ");
}

TEST_F(WallpaperCommandTest, AnEmptyCatalogueShowsTheWaitCursorAndWritesNothing) {
    then([&] { click_control(2022); });
    then([&] {
        // The decoder is called even without a photo; it gets the bare directory and fails, but
        // this call is what lets the test see the wait cursor.
        ASSERT_EQ(decodes.size(), 1u);
        EXPECT_EQ(decodes[0].cursor_shape, "wait");
        EXPECT_EQ(win16::inspect::cursor().shape, "arrow");
        EXPECT_EQ(GetCapture(), HWND{});
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(names_in(windows_dir()).empty()) << "no file, no WIN.INI";
}

TEST_F(WallpaperCommandTest, AFailedDecodeLeavesTheFileAndTheWallpaper) {
    make_photo("VMR001.IMJ", "fail");
    leave_earlier_wallpaper();
    then([&] { click_control(2022); });
    EXPECT_EQ(run(), 0);
    expect_earlier_wallpaper_kept();
}

// On a POSIX host a rename over a file succeeds whatever the file's own mode, so this also catches
// a command that replaces the file without regard to that mode.
TEST_F(WallpaperCommandTest, AReadOnlyVmrBmpIsLeftAlone) {
    make_photos(1);
    leave_earlier_wallpaper();
    ::chmod((windows_dir() / "VMR.BMP").c_str(), 0444);
    then([&] { click_control(2022); });
    EXPECT_EQ(run(), 0);
    expect_earlier_wallpaper_kept();
}

// The mended fault: a write that falls short used to leave a cut file that became the
// wallpaper all the same.
TEST_F(WallpaperCommandTest, AFullDiskLeavesTheOldFileAndWallpaperAndNoTemporaryFile) {
    make_photos(1, kBigPhoto);
    leave_earlier_wallpaper();
    then([&] { click_control(2022); });
    // The signal setting and the file size limit apply to a whole process, so they are confined to
    // a child and cannot disturb later tests.
    const int code = vmr_test::run_in_child([&] {
        // Writes past 64 KiB fail as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
        // process. Both the soft and the hard limit are 65,536 bytes.
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 90;
        if (run_program() != 0) return 91;
        // The child's decodes is its own copy, so it is checked there and the outcome comes back
        // as a number: 90 for the limit, 91 for the program's result, 92 for the decode count. One
        // decode proves that the click reached the command.
        return decodes.size() == 1 ? 0 : 92;
    });
    ASSERT_EQ(code, 0);
    expect_earlier_wallpaper_kept();
    host.steps.clear();  // they ran in the child
}

// Here the old file itself stays writable, but no new file can be created beside it.
TEST_F(WallpaperCommandTest, AReadOnlyWindowsDirectoryChangesNothing) {
    make_photos(1);
    leave_earlier_wallpaper();
    ::chmod(windows_dir().c_str(), 0555);
    then([&] { click_control(2022); });
    // Root is not bound by permission bits, so the program has to run without that privilege for
    // the directory's mode to have effect.
    const int code = vmr_test::run_unprivileged([&] {
        if (run_program() != 0) return 91;
        return decodes.size() == 1 ? 0 : 92;
    });
    ::chmod(windows_dir().c_str(), 0755);
    // The directory is made writable again before this assertion can end the test, so that it can
    // still be cleared away.
    ASSERT_EQ(code, 0);
    expect_earlier_wallpaper_kept();
    host.steps.clear();
}

}  // namespace
}  // namespace settings_test
