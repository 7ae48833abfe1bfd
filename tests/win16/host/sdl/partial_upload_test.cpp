// The SDL host on a virtual X server: after a series of small drawings, each shown by
// uploading only what changed, the screen holds exactly the window's surface, as a whole
// upload would leave it; moves and colour changes upload the whole window.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/sdl/native_windows.h"
#include "win16/display.h"
#include "win16/inspect.h"
#include "win16/presentation.h"
#include "win16/window_pixels.h"
#include "root_reader.h"
#include "x_server.h"

// The X and SDL libraries keep allocations to the end of the process that the leak checker
// cannot name; our own leaks are still found.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11.so\nleak:libSDL2\nleak:libxcb\nleak:libdbus\n";
}

namespace win16::sdl {
namespace {

using display::Depth;

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kLeft = 40;
constexpr int kTop = 30;
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// What the surface shows a person now, as XRGB8888.
std::vector<std::uint32_t> surface_as_seen(const gdi::Surface* surface) {
    const gdi::SurfacePixels p = gdi::surface_pixels(surface);
    const std::array<std::uint32_t, 256> colors = gdi::index_colors();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = p.bits + static_cast<std::size_t>(y) * p.stride;
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t v;
            if (p.bytes_per_pixel == 4) {
                std::memcpy(&v, row + 4 * x, 4);
            } else {
                v = colors[row[x]];
            }
            out.push_back(v & 0xFFFFFF);
        }
    }
    return out;
}

// How many pixels differ, and where the first one is, for the failure message.
std::string differences(const std::vector<std::uint32_t>& screen, const std::vector<std::uint32_t>& expected) {
    if (screen.size() != expected.size()) return "sizes differ";
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == expected[i]) continue;
        if (count++ == 0) {
            char text[96];
            std::snprintf(text, sizeof text, " first at (%zu, %zu): screen %06X, surface %06X", i % kWidth, i / kWidth,
                          screen[i], expected[i]);
            first = text;
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first;
}

class PartialUploads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<vmr_test::XServer>();
        if (server_->display().empty()) return;
        ::setenv("DISPLAY", server_->display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // As the host does: plain window surfaces, no 3D renderer behind them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ready_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (sdl_ready_) SDL_Quit();
        sdl_ready_ = false;
        server_.reset();
    }

    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no virtual X server (Xvfb) to show windows on";
        ASSERT_TRUE(sdl_ready_) << SDL_GetError();
        ASSERT_TRUE(reader_.ok());
    }
    void TearDown() override {
        windows_.reset();
        user::reset_window_manager();
    }

    // A captionless pop-up window on a display of `depth`, shown once (a whole upload).
    HWND show_window(Depth depth) {
        windows_.reset();
        user::reset_window_manager();
        display::configure(display::Mode{kScreenW, kScreenH, depth});
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "plain";
        RegisterClass(&wc);
        const HWND hwnd = CreateWindow("plain", "Partial", WS_POPUP, kLeft, kTop, kWidth, kHeight, HWND{}, HMENU{},
                                       HINSTANCE{}, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        windows_ = std::make_unique<NativeWindows>(kScreenW, kScreenH, nullptr);
        windows_->sync();
        return hwnd;
    }

    Uint32 native_id_of(HWND hwnd) const {
        for (Uint32 id = 1; id < 1024; ++id) {
            if (windows_->window_of(id) == hwnd) return id;
        }
        return 0;
    }

    const gdi::Surface* surface_of(HWND hwnd) { return user::window_surface(hwnd); }

    // The screen where the window lies, against its surface as seen now.
    std::string screen_against_surface(HWND hwnd, int left = kLeft, int top = kTop) {
        return differences(reader_.read(left, top, kWidth, kHeight), surface_as_seen(surface_of(hwnd)));
    }

    static std::unique_ptr<vmr_test::XServer> server_;
    static bool sdl_ready_;
    testing::RootReader reader_;
    std::unique_ptr<NativeWindows> windows_;
};

std::unique_ptr<vmr_test::XServer> PartialUploads::server_;
bool PartialUploads::sdl_ready_ = false;

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
           static_cast<std::int16_t>(bottom)};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A picture to wipe in: stripes of a few colours, like a photo held in a memory DC.
struct Picture {
    explicit Picture(HDC reference) {
        dc = CreateCompatibleDC(reference);
        bitmap = CreateCompatibleBitmap(reference, kWidth, kHeight);
        old = SelectObject(dc, bitmap);
        const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                   RGB(255, 255, 255)};
        for (int i = 0; i < kHeight / 10; ++i) fill(dc, 0, i * 10, kWidth, i * 10 + 10, colors[i % 5]);
    }
    ~Picture() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Small drawings of every kind, each shown by a sync of its own: a wipe's strips, a
// dissolve's blocks, a filled rectangle, text, a line and single pixels.
void draw_small_changes(HWND hwnd, NativeWindows& windows) {
    HDC dc = GetDC(hwnd);
    Picture picture(dc);
    for (int x = 0; x < 64; x += 16) {
        BitBlt(dc, x, 0, 16, kHeight, picture.dc, x, 0, SRCCOPY);
        windows.sync();
    }
    for (const POINT at : {POINT{200, 40}, POINT{264, 104}, POINT{136, 200}, POINT{328, 232}}) {
        BitBlt(dc, at.x, at.y, 32, 32, picture.dc, at.x, at.y, SRCCOPY);
    }
    windows.sync();
    fill(dc, 100, 150, 130, 170, RGB(0, 255, 255));
    windows.sync();
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 128));
    TextOut(dc, 120, 10, "Partial", 7);
    windows.sync();
    MoveTo(dc, 90, 290);
    LineTo(dc, 390, 120);
    for (int i = 0; i < 20; ++i) SetPixel(dc, 300 + i, 20 + 2 * i, RGB(255, 0, 255));
    windows.sync();
    PatBlt(dc, 150, 60, 40, 30, DSTINVERT);
    windows.sync();
    ReleaseDC(hwnd, dc);
}

TEST_F(PartialUploads, SmallChangesLeaveTheScreenAsAWholeUploadWould) {
    for (const Depth depth : {Depth::TrueColor, Depth::Colors256, Depth::Colors16}) {
        SCOPED_TRACE(static_cast<int>(depth));
        const HWND hwnd = show_window(depth);
        ASSERT_TRUE(hwnd);
        ASSERT_EQ(windows_->painted().whole_uploads, 1u);
        const NativeWindows::PaintCounters before = windows_->painted();

        draw_small_changes(hwnd, *windows_);

        // Only the changes went to the desktop: nothing whole, far less than the window.
        const NativeWindows::PaintCounters after = windows_->painted();
        EXPECT_EQ(after.whole_uploads, before.whole_uploads);
        EXPECT_GE(after.uploads - before.uploads, 7u);
        EXPECT_LT(after.pixels - before.pixels, std::uint64_t{kWidth} * kHeight / 2);
        const auto partial = reader_.read(kLeft, kTop, kWidth, kHeight);
        EXPECT_EQ(differences(partial, surface_as_seen(surface_of(hwnd))), "");

        // The same window uploaded whole shows the same pixels.
        windows_->repaint_whole(native_id_of(hwnd));
        windows_->sync();
        EXPECT_EQ(windows_->painted().whole_uploads, after.whole_uploads + 1);
        EXPECT_EQ(differences(reader_.read(kLeft, kTop, kWidth, kHeight), partial), "");

        // A sync with nothing drawn uploads nothing.
        const std::uint64_t uploads = windows_->painted().uploads;
        windows_->sync();
        EXPECT_EQ(windows_->painted().uploads, uploads);
    }
}

// A changed colour table (16 colours) or palette (256) changes how every pixel looks: the
// next sync uploads the window whole, through the new colours.
TEST_F(PartialUploads, ColourChangesUploadTheWholeWindow) {
    {
        SCOPED_TRACE("16 colours");
        const HWND hwnd = show_window(Depth::Colors16);
        HDC dc = GetDC(hwnd);
        fill(dc, 0, 0, kWidth, kHeight, RGB(128, 128, 0));  // standard colour 3
        windows_->sync();
#pragma pack(push, 1)
        struct {
            WORD index;
            COLORREF color;
        } request{3, RGB(30, 60, 90)};
#pragma pack(pop)
        ASSERT_EQ(Escape(dc, SETCOLORTABLE, 6, &request, nullptr), 1);
        ReleaseDC(hwnd, dc);
        const std::uint64_t wholes = windows_->painted().whole_uploads;
        windows_->sync();
        EXPECT_EQ(windows_->painted().whole_uploads, wholes + 1);
        EXPECT_EQ(screen_against_surface(hwnd), "");
        EXPECT_EQ(reader_.read(kLeft + 200, kTop + 150, 1, 1).at(0), 0x1E3C5Au);
    }
    {
        SCOPED_TRACE("256 colours");
        const HWND hwnd = show_window(Depth::Colors256);
        HDC dc = GetDC(hwnd);
        auto realize = [&](COLORREF color) {
            std::vector<std::uint8_t> bytes(8, 0);
            auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
            logical->palVersion = 0x300;
            logical->palNumEntries = 1;
            bytes[4] = GetRValue(color), bytes[5] = GetGValue(color), bytes[6] = GetBValue(color);
            HPALETTE palette = CreatePalette(logical);
            HPALETTE old = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
            return std::pair{palette, old};
        };
        auto [first, old] = realize(RGB(10, 200, 120));
        fill(dc, 50, 50, 250, 200, 0x01000000);  // PALETTEINDEX(0): the palette's first entry
        windows_->sync();
        EXPECT_EQ(screen_against_surface(hwnd), "");
        EXPECT_EQ(reader_.read(kLeft + 100, kTop + 100, 1, 1).at(0), 0x0AC878u);

        // Another palette takes the same system entry: the drawn pixels look different.
        auto [second, unused] = realize(RGB(250, 20, 40));
        const std::uint64_t wholes = windows_->painted().whole_uploads;
        windows_->sync();
        EXPECT_EQ(windows_->painted().whole_uploads, wholes + 1);
        EXPECT_EQ(screen_against_surface(hwnd), "");
        EXPECT_EQ(reader_.read(kLeft + 100, kTop + 100, 1, 1).at(0), 0xFA1428u);
        SelectPalette(dc, old, FALSE);
        ReleaseDC(hwnd, dc);
        DeleteObject(first);
        DeleteObject(second);
    }
}

TEST_F(PartialUploads, AMovedWindowIsUploadedWhole) {
    const HWND hwnd = show_window(Depth::TrueColor);
    HDC dc = GetDC(hwnd);
    fill(dc, 0, 0, kWidth, kHeight, RGB(20, 40, 60));
    fill(dc, 10, 10, 30, 30, RGB(200, 40, 60));
    ReleaseDC(hwnd, dc);
    windows_->sync();
    const std::uint64_t wholes = windows_->painted().whole_uploads;
    MoveWindow(hwnd, kLeft + 100, kTop + 50, kWidth, kHeight, FALSE);
    windows_->sync();
    EXPECT_EQ(windows_->painted().whole_uploads, wholes + 1);
    EXPECT_EQ(screen_against_surface(hwnd, kLeft + 100, kTop + 50), "");
}

}  // namespace
}  // namespace win16::sdl
