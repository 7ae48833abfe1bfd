// SystemParametersInfo(SPI_SETDESKWALLPAPER): the bitmap file on the desktop behind the
// windows, WIN.INI's [Desktop] section, WM_WININICHANGE and the host's notice.
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "user_fixture.h"
#include "win16/display.h"
#include "win16/presentation.h"
#include "win16/runtime.h"
#include "win16/window_pixels.h"

namespace win16::user::testing {
namespace {

namespace fs = std::filesystem;

// Counts what the window manager tells the host of the desktop.
class DesktopHost : public TestHost {
public:
    void desktop_changed() override { ++desktop_changes; }
    int desktop_changes = 0;
};

// A bottom-up bitmap file: 24 bits, or 8 bits whose pixel values index a table of `colors`.
std::vector<std::uint8_t> bitmap_file(int width, int height, int bits, COLORREF (*pixel)(int x, int y)) {
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits take 30 bytes and a stride of
    // 32, while 100 pixels take exactly 300.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    const std::size_t table = bits == 8 ? 256 * 4 : 0;
    std::vector<std::uint8_t> file(14 + 40 + table + stride * static_cast<std::size_t>(height), 0);
    // The last field is where the pixels start: 54 for 24 bits, or 54 + 1024 = 1078 with the color
    // table.
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(file.size()), 0, 0, static_cast<DWORD>(14 + 40 + table)};
    BITMAPINFOHEADER ih{};
    ih.biSize = 40;
    ih.biWidth = width;
    ih.biHeight = height;
    ih.biPlanes = 1;
    ih.biBitCount = static_cast<WORD>(bits);
    std::memcpy(file.data(), &fh, 14);
    std::memcpy(file.data() + 14, &ih, 40);
    std::uint8_t* colors = file.data() + 54;
    std::uint8_t* rows = colors + table;
    for (int y = 0; y < height; ++y) {
        // Bottom-up order puts picture row 0 last in the file: with a height of 50 it is stored as
        // row 49.
        std::uint8_t* row = rows + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            if (bits == 24) {
                row[3 * x] = GetBValue(c);
                row[3 * x + 1] = GetGValue(c);
                row[3 * x + 2] = GetRValue(c);
            } else {
                // Index = red value; the table maps each index to (index, index / 2, 0).
                row[x] = GetRValue(c);
            }
        }
    }
    // Table entries are stored blue, green, red, reserved. Blue and the reserved byte stay zero
    // from the fill, so index 100 shows as (100, 50, 0).
    for (int i = 0; i < (bits == 8 ? 256 : 0); ++i) {
        colors[4 * i + 2] = static_cast<std::uint8_t>(i);
        colors[4 * i + 1] = static_cast<std::uint8_t>(i / 2);
    }
    return file;
}

// Four different corners, so that a picture drawn upside down or with red and blue swapped shows
// up at once.
COLORREF quarters(int x, int y) {
    return x < 50 ? (y < 25 ? RGB(255, 0, 0) : RGB(0, 255, 0)) : (y < 25 ? RGB(0, 0, 255) : RGB(255, 255, 255));
}
// Gives each column its own index; the 100 columns used reach 198, which still fits a byte.
COLORREF index_ramp(int x, int) { return RGB(x * 2, 0, 0); }

class WallpaperTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Takes the place of the fixture's plain host, so steps scripted on `host` would not run
        // in these tests.
        host::install(&desktop_host);
        // The base fixture configures the display only once per process, so it is done here for
        // every test.
        display::configure(display::Mode{640, 480, display::Depth::TrueColor});
        root = scratch.path();
        fs::create_directories(root / "windows");
        fs::create_directories(root / "program");
        // Paths under C:\WINDOWS in the tests lead to root/windows, where write() puts its files
        // and win_ini() reads.
        set_mounts({root / "program", root / "windows"});
    }
    void TearDown() override {
        set_mounts({});
        UserTest::TearDown();
        // The next test finds the desktop black again.
        display::configure(display::Mode{640, 480, display::Depth::TrueColor});
    }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next call reads it.
        std::ofstream(root / "windows" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string win_ini() const {
        // A missing WIN.INI reads as an empty string.
        std::ifstream in(root / "windows" / "WIN.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The screen as a screenshot composes it: the desktop, then the visible windows.
    static COLORREF screen_pixel(int x, int y) {
        const gdi::RgbImage image = user::screen_image();
        // Pixels are three bytes each with no padding between rows: on a 640-wide screen (1, 1)
        // starts at byte 641 * 3 = 1923.
        const std::uint8_t* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
        return RGB(p[0], p[1], p[2]);
    }

    static BOOL set_wallpaper(const char* path, UINT flags = SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) {
        return SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path), flags);
    }

    DesktopHost desktop_host;
    vmr_test::TempDir scratch{"vmr-wallpaper"};
    fs::path root;
};

TEST_F(WallpaperTest, ACentredBitmapLiesOnTheDesktopBehindTheWindows) {
    write("WALL.BMP", bitmap_file(100, 50, 24, quarters));
    const HWND window = make_top("Over", 0, 0, 200, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // Taken after the window has been shown and painted, so the comparison sees only what setting
    // the wallpaper leaves behind.
    const gdi::ObjectCounts before = gdi::live_objects();
    // The file was written as WALL.BMP: the lookup ignores case, while WIN.INI keeps the path as
    // it was passed.
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\wall.bmp"), TRUE);
    EXPECT_EQ(gdi::live_objects().dc, before.dc);
    EXPECT_EQ(gdi::live_objects().bitmap, before.bitmap);

    // The picture spans 270..369 by 215..264.
    const struct {
        int x, y;
        COLORREF color;
    } pixels[] = {
        {270, 215, RGB(255, 0, 0)}, {319, 239, RGB(255, 0, 0)},     {270, 264, RGB(0, 255, 0)},
        {369, 215, RGB(0, 0, 255)}, {369, 264, RGB(255, 255, 255)}, {269, 215, RGB(0, 0, 0)},
        {370, 264, RGB(0, 0, 0)},   {320, 214, RGB(0, 0, 0)},       {320, 265, RGB(0, 0, 0)},
        {639, 479, RGB(0, 0, 0)},
    };
    // Centring puts the corner at (640 - 100) / 2 = 270 and (480 - 50) / 2 = 215. The red quarter
    // ends at (319, 239), and points one pixel outside the picture must still be black.
    for (const auto& p : pixels) EXPECT_EQ(screen_pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    EXPECT_EQ(screen_pixel(100, 50), RGB(255, 255, 255)) << "the window covers the desktop";
    EXPECT_EQ(desktop_host.desktop_changes, 1);
    EXPECT_EQ(win_ini(), "[Desktop]\r\nWallpaper=C:\\WINDOWS\\wall.bmp\r\n");
}

TEST_F(WallpaperTest, TileWallpaperRepeatsTheBitmapOverTheWholeDesktop) {
    // The tile setting must be in WIN.INI before the call, which has no argument for it.
    write("WIN.INI", {'[', 'D', 'e', 's', 'k', 't', 'o', 'p', ']', '\r', '\n', 'T', 'i',  'l',
                      'e', 'W', 'a', 'l', 'l', 'p', 'a', 'p', 'e', 'r',  '=',  '1', '\r', '\n'});
    write("TILE.BMP", bitmap_file(100, 50, 8, index_ramp));
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\TILE.BMP", 0), TRUE);
    for (const POINT p : {POINT{0, 0}, POINT{99, 49}, POINT{105, 60}, POINT{639, 479}, POINT{350, 230}}) {
        // The column repeats every 100 pixels: x = 639 falls on column 39, index 78, color (78,
        // 39, 0).
        const int index = (p.x % 100) * 2;
        EXPECT_EQ(screen_pixel(p.x, p.y), RGB(index, index / 2, 0)) << p.x << "," << p.y;
    }
    // The leading newline keeps the search from matching the end of "TileWallpaper=".
    EXPECT_EQ(win_ini().find("\nWallpaper="), std::string::npos) << "without SPIF_UPDATEINIFILE";
}

TEST_F(WallpaperTest, WinIniChangeReachesEveryTopLevelWindowOnly) {
    write("WALL.BMP", bitmap_file(10, 10, 24, quarters));
    const HWND first = make_top("First");
    const HWND second = make_top("Second");
    const HWND child = make_child(first, 5, 0, 0, 20, 20);
    std::vector<std::pair<HWND, std::string>> told;
    on(WM_WININICHANGE, [&](HWND hwnd, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // Copies the section name during the send, as the pointer need not stay valid after it.
        told.emplace_back(hwnd, reinterpret_cast<LPCSTR>(lParam));
        return 0;
    });
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\WALL.BMP", SPIF_UPDATEINIFILE), TRUE);
    EXPECT_TRUE(told.empty()) << "without SPIF_SENDWININICHANGE";
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\WALL.BMP"), TRUE);
    ASSERT_EQ(told.size(), 2u);
    for (const auto& [hwnd, section] : told) {
        EXPECT_TRUE(hwnd == first || hwnd == second);
        EXPECT_FALSE(hwnd == child);
        EXPECT_EQ(section, "Desktop");
    }
}

// What is not a bitmap file this layer can read changes nothing at all.
TEST_F(WallpaperTest, AFileThatIsNoReadableBitmapChangesNothing) {
    write("GOOD.BMP", bitmap_file(100, 50, 24, quarters));
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\GOOD.BMP"), TRUE);
    // Taken after the good wallpaper is set; the failed calls below must leave exactly this text.
    const std::string ini = win_ini();

    std::vector<std::uint8_t> short_bits = bitmap_file(100, 50, 24, quarters);
    // With 300 bytes of pixels to a row there is no padding at the end, so the lost byte belongs
    // to a real pixel.
    short_bits.resize(short_bits.size() - 1);
    std::vector<std::uint8_t> far_bits = bitmap_file(100, 50, 24, quarters);
    // The offset's low byte goes from 54 to 255, so the 15000 bytes of rows would end at 15255 in
    // a file of 15054.
    far_bits[10] = 0xFF;  // bfOffBits past the end
    std::vector<std::uint8_t> not_bm = bitmap_file(100, 50, 24, quarters);
    not_bm[0] = 'X';
    write("SHORT.BMP", short_bits);
    write("FAR.BMP", far_bits);
    write("NOTBM.BMP", not_bm);
    // A right signature but less than the 14-byte file header.
    write("TINY.BMP", {'B', 'M'});
    fs::create_directories(root / "windows" / "DIR.BMP");
    // Set only after the good wallpaper, whose own notice would otherwise fail the test. The
    // window made next gives a wrong broadcast someone to reach.
    on(WM_WININICHANGE, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ADD_FAILURE() << "no change to tell";
        return 0;
    });
    make_top("Listener");
    // After the damaged files come a directory, a file that does not exist, a drive with no mount
    // and a path that climbs above the root.
    for (const char* path :
         {"C:\\WINDOWS\\SHORT.BMP", "C:\\WINDOWS\\FAR.BMP", "C:\\WINDOWS\\NOTBM.BMP", "C:\\WINDOWS\\TINY.BMP",
          "C:\\WINDOWS\\DIR.BMP", "C:\\WINDOWS\\NONE.BMP", "D:\\X.BMP", "C:\\..\\X.BMP"}) {
        EXPECT_EQ(set_wallpaper(path), FALSE) << path;
    }
    EXPECT_EQ(screen_pixel(270, 215), RGB(255, 0, 0)) << "the old wallpaper stays";
    EXPECT_EQ(win_ini(), ini);
    EXPECT_EQ(desktop_host.desktop_changes, 1);
    EXPECT_EQ(SystemParametersInfo(0, 0, nullptr, SPIF_UPDATEINIFILE), FALSE) << "no other action is offered";
}

TEST_F(WallpaperTest, NoneTakesTheWallpaperAway) {
    write("WALL.BMP", bitmap_file(100, 50, 24, quarters));
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\WALL.BMP"), TRUE);
    ASSERT_EQ(set_wallpaper("(None)"), TRUE);
    EXPECT_EQ(screen_pixel(270, 215), RGB(0, 0, 0));
    EXPECT_EQ(win_ini(), "[Desktop]\r\nWallpaper=(None)\r\n");
    ASSERT_EQ(set_wallpaper("C:\\WINDOWS\\WALL.BMP"), TRUE);
    // An empty name removes the picture just as "(None)" does. Both removals count as desktop
    // changes, which with the two settings makes four.
    ASSERT_EQ(set_wallpaper(""), TRUE);
    EXPECT_EQ(screen_pixel(270, 215), RGB(0, 0, 0));
    EXPECT_EQ(desktop_host.desktop_changes, 4);
}

}  // namespace
}  // namespace win16::user::testing
