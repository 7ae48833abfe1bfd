/*
 * Checks what a DC reports about its display and how mapping modes convert between logical units
 * and pixels. Each display kind is queried through a screen DC and a memory DC made from it, which
 * must agree.
 */
#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

// Bits are per plane: the 16-colour display has 1 bit on 4 planes, and 2^4 = 16. On the palette
// display the colour count is 20, the same as its reserved entries, while the palette size is 256.
struct CapsCase {
    int width;
    int height;
    Depth depth;
    int bits;
    int planes;
    int colors;
    bool palette;
};

}  // namespace

TEST(DeviceCaps, EachDisplayKind) {
    const CapsCase cases[] = {
        {1024, 768, Depth::TrueColor, 24, 1, -1, false},
        {800, 600, Depth::Colors256, 8, 1, 20, true},
        {640, 480, Depth::Colors16, 1, 4, 16, false},
    };
    for (const CapsCase& c : cases) {
        use_display(c.width, c.height, c.depth);
        HDC screen = win16::gdi::open_screen_dc();
        HDC memory = CreateCompatibleDC(screen);
        for (HDC dc : {screen, memory}) {
            SCOPED_TRACE(c.width);
            EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
            EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
            EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
            EXPECT_EQ(GetDeviceCaps(dc, PLANES), c.planes);
            EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.colors);
            EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette);
            EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT, 0);
            EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.palette ? 256 : 0);
            EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), c.palette ? 20 : 0);
        }
        DeleteDC(memory);
        win16::gdi::close_screen_dc(screen);
    }
    EXPECT_EQ(GetDeviceCaps(HDC(WORD{0x7777}), HORZRES), 0);
}

TEST(MapModes, TextIsIdentityMetricIsScaled) {
    use_display(640, 480, Depth::TrueColor);
    HDC dc = CreateCompatibleDC(HDC());
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    POINT p{123, -45};
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, -45);

    // SetMapMode returns the mode that was in force before the call.
    EXPECT_EQ(SetMapMode(dc, MM_LOENGLISH), MM_TEXT);
    EXPECT_EQ(GetMapMode(dc), MM_LOENGLISH);
    // One inch is 100 logical units and 96 pixels; y grows upwards.
    POINT inch{100, 100};
    // 100 units of 0.01 inch at 96 pixels an inch give 96; the sign of y flips because device rows
    // count downwards.
    LPtoDP(dc, &inch, 1);
    EXPECT_EQ(inch.x, 96);
    EXPECT_EQ(inch.y, -96);
    POINT back{96, -96};
    DPtoLP(dc, &back, 1);
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 100);
    SetMapMode(dc, MM_TWIPS);
    POINT twips{1440, 0};
    // A twip is 1/1440 inch, so 1440 of them are again 96 pixels.
    LPtoDP(dc, &twips, 1);
    EXPECT_EQ(twips.x, 96);
    // An unknown mode is refused with 0 instead of the previous mode.
    EXPECT_EQ(SetMapMode(dc, 99), 0);
    DeleteDC(dc);
}
