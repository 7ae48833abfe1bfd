// The root window's background on a virtual X server of the test's own: the desktop's
// picture, the two properties that name it, the pixmap kept after our connection closes, and
// the earlier one freed when a new picture comes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "root_reader.h"
#include "host/sdl/root_background.h"
#include "win16/display.h"
#include "win16/presentation.h"
#include "x_server.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\nleak:libxcb\n"; }

namespace win16::sdl {
namespace {

// The desktop in two colours: `left` on the left half, `right` on the right.
void paint_desktop(COLORREF left, COLORREF right) {
    HDC screen = GetDC(HWND());
    HBRUSH a = CreateSolidBrush(left);
    HBRUSH b = CreateSolidBrush(right);
    RECT left_half{0, 0, 320, 480};
    RECT right_half{320, 0, 640, 480};
    FillRect(screen, &left_half, a);
    FillRect(screen, &right_half, b);
    DeleteObject(a);
    DeleteObject(b);
    ReleaseDC(HWND(), screen);
}

TEST(RootBackground, TheRootShowsTheDesktopAndKeepsOnlyTheLatestPixmap) {
    // The program's screen is a 640 x 480 monitor at 100, 50 of a larger root window.
    vmr_test::XServer server("1024x768x24");
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
    ::setenv("DISPLAY", server.display().c_str(), 1);
    display::configure(display::Mode{640, 480, display::Depth::TrueColor});
    testing::RootReader reader;
    ASSERT_TRUE(reader.ok());

    paint_desktop(RGB(200, 30, 40), RGB(10, 20, 250));
    std::string error;
    ASSERT_TRUE(set_root_background(gdi::desktop(), server.display(), 100, 50, &error)) << error;
    const unsigned long first = reader.root_pixmap("_XROOTPMAP_ID");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(reader.root_pixmap("ESETROOT_PMAP_ID"), first);
    EXPECT_TRUE(reader.pixmap_exists(first)) << "kept after the setter's connection closed";
    EXPECT_EQ(reader.read(110, 60, 1, 1), std::vector<std::uint32_t>{0xC81E28});
    EXPECT_EQ(reader.read(730, 520, 1, 1), std::vector<std::uint32_t>{0x0A14FA});
    EXPECT_EQ(reader.read(99, 60, 1, 1), std::vector<std::uint32_t>{0}) << "black beside the screen";
    EXPECT_EQ(reader.read(1000, 700, 1, 1), std::vector<std::uint32_t>{0});

    paint_desktop(RGB(0, 255, 0), RGB(0, 255, 0));
    ASSERT_TRUE(set_root_background(gdi::desktop(), server.display(), 100, 50, &error)) << error;
    const unsigned long second = reader.root_pixmap("_XROOTPMAP_ID");
    EXPECT_NE(second, first);
    EXPECT_EQ(reader.root_pixmap("ESETROOT_PMAP_ID"), second);
    EXPECT_FALSE(reader.pixmap_exists(first)) << "the earlier picture is freed";
    EXPECT_TRUE(reader.pixmap_exists(second));
    EXPECT_EQ(reader.read(110, 60, 1, 1), std::vector<std::uint32_t>{0x00FF00});
    ::unsetenv("DISPLAY");
}

TEST(RootBackground, WithoutAnXServerItSaysSo) {
    display::configure(display::Mode{64, 48, display::Depth::TrueColor});
    std::string error;
    EXPECT_FALSE(set_root_background(gdi::desktop(), ":999", 0, 0, &error));
    EXPECT_NE(error.find("X display"), std::string::npos) << error;
}

}  // namespace
}  // namespace win16::sdl
