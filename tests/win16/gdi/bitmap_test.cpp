/*
 * Checks how bitmaps are made, described and initialised on displays of different depths. Bits
 * passed to CreateBitmap are read back as pixels through a memory DC, while GetObject supplies the
 * layout a caller sees. Pens and brushes are described through the same call. The display has to
 * be configured before a bitmap is made, since it decides which layouts are accepted.
 */
#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

// Expects all 14 bytes of the packed structure. On a bad handle the failure is recorded and the
// caller continues with zeros.
BITMAP describe(HBITMAP bitmap) {
    BITMAP info{};
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 14);
    return info;
}

}  // namespace

TEST(Bitmaps, MonochromeBitsAreWordAlignedRows) {
    use_display(64, 48, Depth::TrueColor);
    // 10 pixels a row: two bytes of bits padded to a word, rows top first.
    const std::uint8_t bits[] = {0b10100000, 0b01000000, 0b00000000, 0b10000000};
    HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, bits);
    ASSERT_TRUE(bitmap);
    const BITMAP info = describe(bitmap);
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(DWORD{info.bmBits}, 0u);  // a copy: the field is packed
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF w = RGB(255, 255, 255);
    const COLORREF b = RGB(0, 0, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), w);
    EXPECT_EQ(GetPixel(dc, 1, 0), b);
    EXPECT_EQ(GetPixel(dc, 2, 0), w);
    EXPECT_EQ(GetPixel(dc, 9, 0), w);
    EXPECT_EQ(GetPixel(dc, 8, 1), w);
    EXPECT_EQ(GetPixel(dc, 9, 1), b);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(Bitmaps, LayoutsTheDisplayTakes) {
    struct Case {
        Depth depth;
        UINT planes;
        UINT bits;
        bool made;
        int width_bytes;  // of a 10-pixel row
    };
    // A 32-bit bitmap reports 30 bytes for ten pixels, the same three bytes each as a 24-bit one.
    // Both 16-colour layouts report one plane's row: 10 bits rounded up to two bytes.
    const Case cases[] = {
        {Depth::TrueColor, 1, 24, true, 30}, {Depth::TrueColor, 1, 32, true, 30}, {Depth::TrueColor, 1, 8, false, 0},
        {Depth::Colors256, 1, 8, true, 10},  {Depth::Colors256, 1, 24, false, 0}, {Depth::Colors16, 4, 1, true, 2},
        {Depth::Colors16, 1, 4, true, 2},    {Depth::Colors16, 1, 8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.depth) << " " << c.planes << "x" << c.bits);
        use_display(64, 48, c.depth);
        HBITMAP bitmap = CreateBitmap(10, 3, c.planes, c.bits, nullptr);
        EXPECT_EQ(static_cast<bool>(bitmap), c.made);
        if (!bitmap) continue;
        EXPECT_EQ(describe(bitmap).bmWidthBytes, c.width_bytes);
        DeleteObject(bitmap);
    }
    // The loop ends on a 16-colour display, so true colour is set again for the 24-bit request
    // below.
    use_display(64, 48, Depth::TrueColor);
    // An empty size gives the 1 × 1 monochrome bitmap, as in Windows; a negative one nothing.
    HBITMAP empty = CreateBitmap(0, 5, 1, 24, nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(describe(empty).bmWidth, 1);
    EXPECT_EQ(describe(empty).bmBitsPixel, 1);
    DeleteObject(empty);
    EXPECT_FALSE(CreateBitmap(-1, 5, 1, 1, nullptr));
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(WORD{0x7777}), 4, 4));
    // 40000 is above 32767, the largest signed 16-bit value, and no bitmap is made.
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 40000, 4));
}

TEST(Bitmaps, TrueColourBitsAndPenAndBrushDescriptions) {
    use_display(64, 48, Depth::TrueColor);
    const std::uint8_t bits[] = {30, 20, 10, 0, 3, 2, 1, 0};  // blue, green, red, unused
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, bits);
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 2, 3));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);

    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    LOGPEN logpen{};
    // 10 bytes: two for the style, four for the 16-bit point that holds the width and four for the
    // colour. LOGBRUSH below takes 2 + 4 + 2 = 8.
    EXPECT_EQ(GetObject(pen, sizeof logpen, &logpen), 10);
    EXPECT_EQ(logpen.lopnWidth.x, 3);
    EXPECT_EQ(COLORREF{logpen.lopnColor}, RGB(1, 2, 3));
    LOGBRUSH logbrush{};
    EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof logbrush, &logbrush), 8);
    EXPECT_EQ(logbrush.lbStyle, BS_NULL);
    // A short buffer gets only what fits.
    BYTE two[2] = {0, 0};
    // The result is the number of bytes copied, not the size of the full structure.
    EXPECT_EQ(GetObject(pen, 2, two), 2);
    DeleteObject(pen);
}

// Large pixel blocks are kept for the next bitmap of their size: one made where a white one
// lay must still start black.
TEST(Bitmaps, ABitmapMadeWhereAFreedOneLayIsBlack) {
    win16::display::configure(win16::display::Mode{640, 480, win16::display::Depth::TrueColor});
    HDC memory = CreateCompatibleDC(HDC());
    HDC screen = win16::gdi::open_screen_dc();
    // Later rounds matter most: their bitmap may get the block that the round before filled with
    // white.
    for (int round = 0; round < 3; ++round) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 512);
        ASSERT_TRUE(bitmap);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // Both far corners and the middle are read, so a block cleared only in part is likely to
        // show.
        for (const POINT p : {POINT{0, 0}, POINT{1023, 511}, POINT{512, 256}}) {
            EXPECT_EQ(GetPixel(memory, p.x, p.y), RGB(0, 0, 0)) << "round " << round;
        }
        PatBlt(memory, 0, 0, 1024, 512, WHITENESS);
        EXPECT_EQ(GetPixel(memory, 1023, 511), RGB(255, 255, 255));
        // The bitmap has to leave the DC before DeleteObject can free it for the next round.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    win16::gdi::close_screen_dc(screen);
    DeleteDC(memory);
}
