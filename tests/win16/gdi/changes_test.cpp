// What drawing notes as changed on a window surface, what a host takes of it, and the
// bytes blits count.
#include <cstring>
#include <functional>

#include "gdi/changes.h"
#include "gdi_fixture.h"
#include "win16/presentation.h"

using namespace win16::gdi::testing;
using win16::display::Depth;
using win16::gdi::PixelRect;
using win16::gdi::SurfaceChanges;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A DC on a surface whose (0, 0) lies at `origin`, clipped to `clip` (surface pixels), as a
// window's client area is.
class OffsetDc {
public:
    OffsetDc(win16::gdi::Surface* surface, POINT origin, RECT clip) {
        dc_ = win16::gdi::open_window_dc(kWindow, win16::gdi::DcTarget{surface, origin, clip});
    }
    ~OffsetDc() { win16::gdi::close_window_dc(kWindow, dc_); }
    HDC dc() const { return dc_; }

private:
    static constexpr HWND kWindow = HWND(WORD{0x4343});
    HDC dc_;
};

std::vector<std::uint8_t> copy_pixels(const win16::gdi::Surface* surface) {
    const auto p = win16::gdi::surface_pixels(surface);
    return std::vector<std::uint8_t>(p.bits, p.bits + p.stride * static_cast<std::size_t>(p.height));
}

bool inside(const PixelRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

PixelRect bounding(const std::vector<PixelRect>& rects) {
    if (rects.empty()) return PixelRect{};
    PixelRect b = rects.front();
    for (const PixelRect& r : rects) {
        b = PixelRect{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                      std::max(b.bottom, r.bottom)};
    }
    return b;
}

std::string describe(const PixelRect& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// Pixels that differ between two copies and lie in none of the rectangles.
int changed_outside(const win16::gdi::Surface* surface, const std::vector<std::uint8_t>& before,
                    const std::vector<std::uint8_t>& after, const SurfaceChanges& changes) {
    if (changes.whole) return 0;
    const auto p = win16::gdi::surface_pixels(surface);
    int outside = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * p.stride +
                                   static_cast<std::size_t>(x * p.bytes_per_pixel);
            if (std::memcmp(&before[at], &after[at], static_cast<std::size_t>(p.bytes_per_pixel)) == 0) continue;
            bool listed = false;
            for (const PixelRect& r : changes.rects) listed = listed || inside(r, x, y);
            if (!listed) ++outside;
        }
    }
    return outside;
}

struct Changes : ::testing::Test {
    void SetUp() override {
        use_display(kWidth, kHeight, Depth::TrueColor);
        win16::gdi::reset_surface_bytes_blitted();
    }
};

struct DrawCase {
    const char* name;
    std::function<void(HDC)> draw;
    PixelRect expected;  // the bounding box of what is noted; empty when nothing is
};

void line(HDC dc, int width, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

// Every kind of drawing notes the rectangle it wrote, clipped, in surface pixels: never
// less than what changed, and no more than its own box. The DC's client area starts at
// (4, 3) of the surface and ends 4 pixels short of its right and bottom edges.
TEST_F(Changes, EachKindOfDrawingNotesTheRectangleItWrote) {
    const int hi_width = [] {
        SurfaceDc probe;
        return LOWORD(GetTextExtent(probe.dc(), "Hi", 2));
    }();
    const std::vector<DrawCase> cases = {
        {"BitBlt copy",
         [](HDC dc) {
             MemoryBitmap s(dc, 3, 2, RGB(10, 20, 30));
             BitBlt(dc, 5, 6, 3, 2, s.dc, 0, 0, SRCCOPY);
         },
         {9, 9, 12, 11}},
        {"BitBlt through a raster operation",
         [](HDC dc) {
             MemoryBitmap s(dc, 8, 8, RGB(200, 20, 30));
             BitBlt(dc, 10, 0, 8, 8, s.dc, 0, 0, SRCINVERT);
         },
         {14, 3, 22, 11}},
        {"BitBlt reaching past the client area",
         [](HDC dc) {
             MemoryBitmap s(dc, 40, 40, RGB(1, 2, 3));
             BitBlt(dc, 30, 20, 40, 40, s.dc, 0, 0, SRCCOPY);
         },
         {34, 23, 60, 44}},
        {"BitBlt wholly outside",
         [](HDC dc) {
             MemoryBitmap s(dc, 4, 4, RGB(1, 2, 3));
             BitBlt(dc, -10, -10, 4, 4, s.dc, 0, 0, SRCCOPY);
         },
         {}},
        {"PatBlt with the brush",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
             PatBlt(dc, 2, 2, 5, 4, PATCOPY);
             SelectObject(dc, old);
         },
         {6, 5, 11, 9}},
        {"PatBlt inverting", [](HDC dc) { PatBlt(dc, 0, 0, 3, 3, DSTINVERT); }, {4, 3, 7, 6}},
        {"FillRect",
         [](HDC dc) {
             RECT r{1, 1, 9, 4};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
         },
         {5, 4, 13, 7}},
        {"Rectangle with pen and brush", [](HDC dc) { Rectangle(dc, 2, 2, 12, 10); }, {6, 5, 16, 13}},
        {"Rectangle without a pen",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
             Rectangle(dc, 2, 2, 12, 10);
             SelectObject(dc, old);
         },
         {6, 5, 15, 12}},
        {"thin line", [](HDC dc) { line(dc, 1, 2, 10, 12, 4); }, {6, 8, 16, 14}},
        {"thick line", [](HDC dc) { line(dc, 4, 10, 10, 20, 10); }, {12, 11, 25, 15}},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 7, 8, RGB(9, 9, 9)); }, {11, 11, 12, 12}},
        {"SetPixel outside the client area", [](HDC dc) { SetPixel(dc, 57, 1, RGB(9, 9, 9)); }, {}},
        {"TextOut",
         [](HDC dc) {
             SetTextColor(dc, RGB(255, 255, 255));
             SetBkColor(dc, RGB(0, 0, 128));
             TextOut(dc, 1, 2, "Hi", 2);
         },
         {5, 5, 5 + hi_width, 21}},
        {"DrawText clipped to its rectangle",
         [](HDC dc) {
             SetTextColor(dc, RGB(255, 255, 255));
             RECT r{0, 0, 10, 8};
             DrawText(dc, "Wide words", -1, &r, DT_SINGLELINE);
         },
         {4, 3, 14, 11}},
        {"DrawText measuring only",
         [](HDC dc) {
             RECT r{0, 0, 10, 8};
             DrawText(dc, "Wide words", -1, &r, DT_CALCRECT);
         },
         {}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceDc window(kWidth, kHeight);
        OffsetDc client(window.surface(), POINT{4, 3}, RECT{4, 3, kWidth - 4, kHeight - 4});
        // Something to change: text and inversions must differ from what lies below.
        RECT all{0, 0, kWidth, kHeight};
        FillRect(window.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        win16::gdi::take_surface_changes(window.surface());
        const auto before = copy_pixels(window.surface());

        c.draw(client.dc());

        const auto after = copy_pixels(window.surface());
        const SurfaceChanges changes = win16::gdi::take_surface_changes(window.surface());
        EXPECT_FALSE(changes.whole);
        EXPECT_EQ(changed_outside(window.surface(), before, after, changes), 0);
        if (c.expected.right == 0) {
            EXPECT_TRUE(changes.rects.empty());
            EXPECT_EQ(before, after);
            continue;
        }
        ASSERT_FALSE(changes.rects.empty());
        EXPECT_EQ(describe(bounding(changes.rects)), describe(c.expected));
        EXPECT_NE(before, after);
    }
}

TEST_F(Changes, TakingHandsOverOnceAndMemoryBitmapsNoteNothing) {
    SurfaceDc window(kWidth, kHeight);
    // A new surface is all new.
    EXPECT_TRUE(win16::gdi::take_surface_changes(window.surface()).whole);
    EXPECT_FALSE(win16::gdi::take_surface_changes(window.surface()).whole);

    MemoryBitmap memory(window.dc(), 16, 16, RGB(1, 2, 3));
    PatBlt(memory.dc, 0, 0, 16, 16, DSTINVERT);
    SetPixel(memory.dc, 3, 3, RGB(4, 5, 6));
    EXPECT_TRUE(win16::gdi::take_surface_changes(window.surface()).rects.empty());

    PatBlt(window.dc(), 1, 2, 3, 4, BLACKNESS);
    const SurfaceChanges first = win16::gdi::take_surface_changes(window.surface());
    ASSERT_EQ(first.rects.size(), 1u);
    EXPECT_EQ(describe(first.rects[0]), describe(PixelRect{1, 2, 4, 6}));
    const SurfaceChanges again = win16::gdi::take_surface_changes(window.surface());
    EXPECT_FALSE(again.whole);
    EXPECT_TRUE(again.rects.empty());
    EXPECT_TRUE(win16::gdi::take_surface_changes(nullptr).rects.empty());
}

TEST_F(Changes, ResizingOrCoveringEverythingIsWhole) {
    SurfaceDc window(kWidth, kHeight);
    win16::gdi::take_surface_changes(window.surface());
    win16::gdi::resize_surface(window.surface(), kWidth + 8, kHeight);
    EXPECT_TRUE(win16::gdi::take_surface_changes(window.surface()).whole);

    // Two halves that together cover the surface make it whole too.
    SurfaceDc other(kWidth, kHeight);
    win16::gdi::take_surface_changes(other.surface());
    PatBlt(other.dc(), 0, 0, kWidth / 2, kHeight, WHITENESS);
    PatBlt(other.dc(), kWidth / 2, 0, kWidth, kHeight, WHITENESS);
    const SurfaceChanges halves = win16::gdi::take_surface_changes(other.surface());
    EXPECT_TRUE(halves.whole);
    EXPECT_TRUE(halves.rects.empty());
}

// A wipe's strips side by side join into one rectangle; a dissolve's blocks lying apart stay
// apart; far more blocks than the list holds still leave every one of them covered.
TEST_F(Changes, NeighboursJoinAndTheListStaysShort) {
    SurfaceDc window(kWidth, kHeight);
    MemoryBitmap source(window.dc(), kWidth, kHeight, RGB(90, 80, 70));
    win16::gdi::take_surface_changes(window.surface());

    for (int x = 8; x < 24; x += 4) BitBlt(window.dc(), x, 0, 4, kHeight, source.dc, x, 0, SRCCOPY);
    SurfaceChanges strips = win16::gdi::take_surface_changes(window.surface());
    ASSERT_EQ(strips.rects.size(), 1u);
    EXPECT_EQ(describe(strips.rects[0]), describe(PixelRect{8, 0, 24, kHeight}));

    BitBlt(window.dc(), 0, 0, 8, 8, source.dc, 0, 0, SRCCOPY);
    BitBlt(window.dc(), 8, 8, 8, 8, source.dc, 8, 8, SRCCOPY);
    BitBlt(window.dc(), 32, 0, 8, 8, source.dc, 32, 0, SRCCOPY);
    EXPECT_EQ(win16::gdi::take_surface_changes(window.surface()).rects.size(), 3u);

    // 1-pixel dots on every other pixel of every other row: more than the list holds.
    HDC dc = window.dc();
    const auto before = copy_pixels(window.surface());
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) SetPixel(dc, x, y, RGB(255, 255, 255));
    }
    const auto after = copy_pixels(window.surface());
    const SurfaceChanges dots = win16::gdi::take_surface_changes(window.surface());
    EXPECT_LE(dots.rects.size(), win16::gdi::ChangeList::kMaxRects);
    EXPECT_EQ(changed_outside(window.surface(), before, after, dots), 0);
}

// On index displays the host is told everything changed once the colours it last saw differ.
TEST_F(Changes, ColourTableAndPaletteChangesMakeIndexSurfacesWhole) {
    use_display(640, 480, Depth::Colors16);
    {
        SurfaceDc window(16, 8);
        EXPECT_TRUE(win16::gdi::take_surface_changes(window.surface()).whole);
        EXPECT_FALSE(win16::gdi::take_surface_changes(window.surface()).whole);
#pragma pack(push, 1)
        struct {
            WORD index;
            COLORREF color;
        } request{3, RGB(1, 2, 3)};
#pragma pack(pop)
        ASSERT_EQ(Escape(window.dc(), SETCOLORTABLE, 6, &request, nullptr), 1);
        EXPECT_TRUE(win16::gdi::take_surface_changes(window.surface()).whole);
        // The same colour again changes nothing a person sees.
        ASSERT_EQ(Escape(window.dc(), SETCOLORTABLE, 6, &request, nullptr), 1);
        EXPECT_FALSE(win16::gdi::take_surface_changes(window.surface()).whole);
    }

    use_display(64, 48, Depth::Colors256);
    SurfaceDc window(16, 8);
    win16::gdi::take_surface_changes(window.surface());
    std::vector<std::uint8_t> bytes(4 + 4 * 2, 0);
    auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 2;
    bytes[4] = 10, bytes[5] = 20, bytes[6] = 30;
    bytes[8] = 40, bytes[9] = 90, bytes[10] = 60;
    HPALETTE palette = CreatePalette(logical);
    HPALETTE old = SelectPalette(window.dc(), palette, FALSE);
    ASSERT_EQ(RealizePalette(window.dc()), 2u);
    EXPECT_TRUE(win16::gdi::take_surface_changes(window.surface()).whole);
    // Realised again in the foreground: the same colours in the same places.
    RealizePalette(window.dc());
    EXPECT_FALSE(win16::gdi::take_surface_changes(window.surface()).whole);
    SelectPalette(window.dc(), old, FALSE);
    DeleteObject(palette);
}

// The platform counts a pixel's bytes for each pixel BitBlt and PatBlt write into a window
// or screen surface: a 16-pixel strip costs its area, clipped, and memory bitmaps cost nothing.
TEST_F(Changes, BlitsCountTheBytesTheyWrite) {
    struct CountCase {
        Depth depth;
        int bytes_per_pixel;
    };
    for (const CountCase c : {CountCase{Depth::TrueColor, 4}, CountCase{Depth::Colors256, 1}}) {
        SCOPED_TRACE(c.bytes_per_pixel);
        use_display(kWidth, kHeight, c.depth);
        SurfaceDc window(kWidth, kHeight);
        MemoryBitmap source(window.dc(), kWidth, kHeight, RGB(255, 0, 0));
        win16::gdi::reset_surface_bytes_blitted();

        BitBlt(window.dc(), 16, 0, 16, kHeight, source.dc, 16, 0, SRCCOPY);
        EXPECT_EQ(win16::gdi::surface_bytes_blitted(), std::uint64_t(16 * kHeight * c.bytes_per_pixel));

        // Half of this strip lies past the right edge; the raster operation path counts too.
        win16::gdi::reset_surface_bytes_blitted();
        BitBlt(window.dc(), kWidth - 8, 0, 16, kHeight, source.dc, 0, 0, SRCINVERT);
        EXPECT_EQ(win16::gdi::surface_bytes_blitted(), std::uint64_t(8 * kHeight * c.bytes_per_pixel));

        win16::gdi::reset_surface_bytes_blitted();
        PatBlt(window.dc(), 0, 0, 4, 4, BLACKNESS);
        BitBlt(source.dc, 0, 0, kWidth, kHeight, window.dc(), 0, 0, SRCCOPY);
        EXPECT_EQ(win16::gdi::surface_bytes_blitted(), std::uint64_t(16 * c.bytes_per_pixel));
    }
}
