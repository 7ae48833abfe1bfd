/*
 * Draws rectangles, lines, pixels and pattern fills through the GDI calls and compares the result
 * pixel by pixel with pictures worked out by hand. Most tests draw on a SurfaceDc and read it back
 * as strings of key characters; the clipping test looks at the composed screen instead, and the
 * move outline is drawn straight into an RGB image. The fixture sets the display before each test,
 * so surfaces and DCs are made after that. Pens and brushes are taken out of the DC before they
 * are deleted.
 */
#include "gdi_fixture.h"

using namespace win16::gdi::testing;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The tests draw with a red pen and a blue brush, so a row string tells which of the two painted
// each pixel. An unexpected colour, white included, reads as '?'.
const std::vector<std::pair<char, COLORREF>> kLegend = {{'.', kBlack}, {'P', kRed}, {'B', kBlue}};

// True colour lets a drawn colour be read back exactly, where an index display could answer with a
// nearby palette entry.
struct Shapes : ::testing::Test {
    void SetUp() override { use_display(64, 48, win16::display::Depth::TrueColor); }
};

}  // namespace

TEST_F(Shapes, RectanglePenInsideRightAndBottomExcluded) {
    SurfaceDc target;
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ old_pen = SelectObject(target.dc(), pen);
    HGDIOBJ old_brush = SelectObject(target.dc(), brush);
    // Left and top are included, right and bottom are not: columns 2 to 6 and rows 1 to 4 are
    // painted, with the brush left columns 3 to 5 of rows 2 and 3.
    ASSERT_TRUE(Rectangle(target.dc(), 2, 1, 7, 5));

    EXPECT_EQ(target.row(0, 0, 9, kLegend), ".........");
    EXPECT_EQ(target.row(1, 0, 9, kLegend), "..PPPPP..");
    EXPECT_EQ(target.row(2, 0, 9, kLegend), "..PBBBP..");
    EXPECT_EQ(target.row(3, 0, 9, kLegend), "..PBBBP..");
    EXPECT_EQ(target.row(4, 0, 9, kLegend), "..PPPPP..");
    EXPECT_EQ(target.row(5, 0, 9, kLegend), ".........");

    // The old objects go back first, as the deletions below are expected to succeed and a selected
    // object is still in use.
    SelectObject(target.dc(), old_pen);
    SelectObject(target.dc(), old_brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Shapes, NullPenAndNullBrush) {
    SurfaceDc target;
    HBRUSH brush = CreateSolidBrush(kBlue);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);

    // Without a pen the brush covers one pixel less on the right and at the bottom.
    SelectObject(target.dc(), GetStockObject(NULL_PEN));
    SelectObject(target.dc(), brush);
    // With a pen this would reach column 4 and row 3. Without one, only columns 1 to 3 of rows 1
    // and 2 turn blue.
    Rectangle(target.dc(), 1, 1, 5, 4);
    EXPECT_EQ(target.row(1, 0, 6, kLegend), ".BBB..");
    EXPECT_EQ(target.row(2, 0, 6, kLegend), ".BBB..");
    EXPECT_EQ(target.row(3, 0, 6, kLegend), "......");

    // A hollow brush leaves the inside as it was.
    SelectObject(target.dc(), pen);
    SelectObject(target.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(target.dc(), 10, 0, 14, 4);
    EXPECT_EQ(target.row(0, 9, 15, kLegend), ".PPPP.");
    EXPECT_EQ(target.row(1, 9, 15, kLegend), ".P..P.");
    EXPECT_EQ(target.row(3, 9, 15, kLegend), ".PPPP.");

    // Stock objects take the place of the test's own pen and brush, which leaves both free to be
    // deleted.
    SelectObject(target.dc(), GetStockObject(BLACK_PEN));
    SelectObject(target.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(Shapes, WidePenStaysInsideAndFillWindowCoversEverything) {
    SurfaceDc target(8, 6);
    HPEN wide = CreatePen(PS_SOLID, 2, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    SelectObject(target.dc(), wide);
    SelectObject(target.dc(), brush);
    // The two-pixel border grows inwards: it takes columns 0, 1, 4 and 5, so row 2 keeps only
    // columns 2 and 3 for the brush and column 6 stays untouched.
    Rectangle(target.dc(), 0, 0, 6, 6);
    EXPECT_EQ(target.row(0, 0, 7, kLegend), "PPPPPP.");
    EXPECT_EQ(target.row(2, 0, 7, kLegend), "PPBBPP.");
    EXPECT_EQ(target.row(5, 0, 7, kLegend), "PPPPPP.");

    // The full-window fill: a one-pixel pen of the brush's colour and right/bottom + 1.
    HPEN thin = CreatePen(PS_SOLID, 1, kBlue);
    SelectObject(target.dc(), thin);
    // The right and bottom borders fall on column 8 and row 6, just off the 8 x 6 surface. The pen
    // has the brush's colour, so the left and top borders do not show either.
    Rectangle(target.dc(), 0, 0, 8 + 1, 6 + 1);
    for (int y = 0; y < 6; ++y) EXPECT_EQ(target.row(y, 0, 8, kLegend), "BBBBBBBB") << y;

    SelectObject(target.dc(), GetStockObject(BLACK_PEN));
    SelectObject(target.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(wide);
    DeleteObject(thin);
    DeleteObject(brush);
}

TEST_F(Shapes, LinesSkipTheEndPoint) {
    SurfaceDc target;
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(target.dc(), pen);
    MoveTo(target.dc(), 1, 0);
    // Draws x = 1 to 4 and leaves the current position at (5, 0). The next call then draws (5, 0),
    // (5, 1) and (5, 2), which is why row 3 stays black.
    LineTo(target.dc(), 5, 0);
    LineTo(target.dc(), 5, 3);
    // The second line starts where the first stopped short, so the corner is drawn once.
    EXPECT_EQ(target.row(0, 0, 7, kLegend), ".PPPPP.");
    EXPECT_EQ(target.row(2, 0, 7, kLegend), ".....P.");
    EXPECT_EQ(target.row(3, 0, 7, kLegend), ".......");
    SelectObject(target.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(Shapes, ClipAndPixels) {
    auto* surface = win16::gdi::create_surface(16, 16);
    // The origin and the clip are both in surface coordinates, and the clip covers pixels 4 to 7
    // each way.
    win16::gdi::DcTarget target{surface, POINT{4, 4}, RECT{4, 4, 8, 8}};
    HDC dc = win16::gdi::open_window_dc(SurfaceDc::kWindow, target);
    // (0, 0) of the DC lies at (4, 4) of the surface; nothing lands outside the clip.
    EXPECT_EQ(SetPixel(dc, 0, 0, kRed), kRed);
    // DC point (4, 0) is surface point (8, 4), the first column past the clip, so the call reports
    // failure instead of a colour.
    EXPECT_EQ(SetPixel(dc, 4, 0, kRed), COLORREF{0xFFFFFFFF});
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    // Larger than the clip on every side, so the edges found below come from the clip and not from
    // the rectangle.
    RECT all{-10, -10, 30, 30};
    HBRUSH brush = CreateSolidBrush(kBlue);
    FillRect(dc, &all, brush);
    HDC screen = win16::gdi::open_screen_dc();
    win16::gdi::RgbImage image = win16::gdi::compose_screen({{surface, 0, 0}});
    // Reads the tightly packed image, three bytes a pixel in red, green, blue order.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(4, 4), kBlue);
    EXPECT_EQ(at(7, 7), kBlue);
    EXPECT_EQ(at(8, 7), kBlack);
    EXPECT_EQ(at(3, 4), kBlack);
    win16::gdi::close_screen_dc(screen);
    win16::gdi::close_window_dc(SurfaceDc::kWindow, dc);
    win16::gdi::destroy_surface(surface);
    DeleteObject(brush);
}

// A move's outline on the screen: four pixels wide, black and white alternating, nothing
// inside or outside it touched, clipped at the screen's edge.
TEST_F(Shapes, TheMoveOutlineIsARingOfAlternateBlackAndWhitePixels) {
    win16::gdi::RgbImage image;
    image.width = 40;
    image.height = 30;
    // Mid-grey is neither of the outline's colours, so an untouched pixel can be told from a drawn
    // one.
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0x80);
    // The ring's left side is columns 10 to 13 and its right side 26 to 29. Its bottom side would
    // be rows 46 to 49, beyond the 30 rows of the image.
    win16::gdi::draw_move_outline(image, RECT{10, 5, 30, 50});
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(10, 5), RGB(255, 255, 255));
    EXPECT_EQ(at(11, 5), RGB(0, 0, 0));
    EXPECT_EQ(at(13, 8), RGB(255, 255, 255)) << "the ring's inner row";
    EXPECT_EQ(at(14, 9), RGB(128, 128, 128)) << "inside the ring";
    EXPECT_EQ(at(26, 19), RGB(255, 255, 255)) << "the right side";
    EXPECT_EQ(at(25, 19), RGB(128, 128, 128));
    EXPECT_EQ(at(9, 5), RGB(128, 128, 128)) << "outside";
    EXPECT_EQ(at(20, 29), RGB(128, 128, 128)) << "the bottom side lies below the screen";
}

TEST_F(Shapes, PatBltRops) {
    SurfaceDc target(4, 1);
    HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0x33));
    SelectObject(target.dc(), brush);
    ASSERT_TRUE(PatBlt(target.dc(), 0, 0, 4, 1, WHITENESS));
    EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(255, 255, 255));
    // PATINVERT is an exclusive or with the brush: 0xFF ^ 0x0F = 0xF0, 0xFF ^ 0xF0 = 0x0F and 0xFF
    // ^ 0x33 = 0xCC. Inverting that gives the brush's own colour in the next step.
    PatBlt(target.dc(), 0, 0, 2, 1, PATINVERT);
    EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(0xF0, 0x0F, 0xCC));
    PatBlt(target.dc(), 0, 0, 1, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(0x0F, 0xF0, 0x33));
    PatBlt(target.dc(), 0, 0, 4, 1, BLACKNESS);
    EXPECT_EQ(GetPixel(target.dc(), 3, 0), kBlack);
    // A raster operation that needs a source is refused.
    EXPECT_FALSE(PatBlt(target.dc(), 0, 0, 4, 1, SRCCOPY));
    SelectObject(target.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(Shapes, DcOutlivingItsSurfaceDrawsNothing) {
    auto* surface = win16::gdi::create_surface(8, 8);
    win16::gdi::DcTarget target{surface, POINT{0, 0}, RECT{0, 0, 8, 8}};
    HDC dc = win16::gdi::open_window_dc(SurfaceDc::kWindow, target);
    // The surface shrinks while the DC is open, so the DC's clip and the real pixels now disagree.
    win16::gdi::resize_surface(surface, 4, 4);
    // The clip still says 8 × 8; drawing stops at the smaller surface.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 8, 8));
    // White comes from the DC's default brush: the border of this rectangle lies on row and column
    // 0 and 7, away from (3, 3).
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4), COLORREF{0xFFFFFFFF});
    win16::gdi::destroy_surface(surface);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 8, 8));
    EXPECT_EQ(GetPixel(dc, 0, 0), COLORREF{0xFFFFFFFF});
    // The DC outlives the surface and still has to be closed; the count below shows that nothing
    // is left open.
    EXPECT_TRUE(win16::gdi::close_window_dc(SurfaceDc::kWindow, dc));
    EXPECT_EQ(win16::gdi::live_objects().dc, 0u);
}
