/*
 * Sends SETCOLORTABLE and QUERYESCSUPPORT through Escape and checks both the effect on the screen
 * and the record kept of driver calls. A table change runs in a fixed order: a request with index
 * 0xFFFF, then one for each of the 16 entries; the way back is index 0xFFFE followed by a request
 * without data. The last two tests read the recorded escape and palette calls, which stay
 * available after the DC is closed and pile up until clear_driver_calls, so they clear the record
 * before the part they measure.
 */
#include <cstring>

#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

#pragma pack(push, 1)
// Packed because the colour must follow the 2-byte index directly; normal alignment would put it
// at offset 4 and make the request 8 bytes long.
struct ColorRequest {
    WORD index;
    COLORREF color;
};
#pragma pack(pop)
static_assert(sizeof(ColorRequest) == 6);

// The input is the number of the escape asked about, passed as one WORD, hence the size of 2.
int query(HDC dc, WORD escape) { return Escape(dc, QUERYESCSUPPORT, 2, &escape, nullptr); }

// Returns what Escape returns, 1 or 0 in these tests. `result` receives the colour that was set
// and may be left out.
int set_color(HDC dc, WORD index, COLORREF color, COLORREF* result = nullptr) {
    const ColorRequest request{index, color};
    return Escape(dc, SETCOLORTABLE, sizeof request, &request, result);
}

// Pixels take three bytes each, red first, and rows follow without padding: in an image 640 wide,
// (2, 1) starts at byte 1926.
COLORREF pixel_of(const win16::gdi::RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

// Gives 16 distinct greys for 0 to 15, the last being 240. At 16 the product is 256, which RGB
// would cut to 0.
COLORREF grey(int i) { return RGB(i * 16, i * 16, i * 16); }

}  // namespace

TEST(ColorTable, SeventeenRequestsThenTheStandardColoursBack) {
    use_display(640, 480, Depth::Colors16);
    HDC screen = win16::gdi::open_screen_dc();
    EXPECT_EQ(query(screen, SETCOLORTABLE), 1);

    // A window showing the 16 standard colours, one pixel each.
    SurfaceDc window(16, 1);
    // The order is that of the display's table, so pixel i is stored as index i and must later
    // show entry i.
    const COLORREF standard[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                   RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                   RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                   RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    for (int i = 0; i < 16; ++i) SetPixel(window.dc(), i, 0, standard[i]);

    COLORREF result = 0;
    // Index 0xFFFF names no entry; it opens the series and makes the seventeenth request.
    EXPECT_EQ(set_color(screen, 0xFFFF, 0, &result), 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(set_color(screen, static_cast<WORD>(i), grey(i), &result), 1);
        EXPECT_EQ(result, grey(i));
    }
    // The screen shows the pixels through the new table without a redraw.
    win16::gdi::RgbImage image = win16::gdi::compose_screen({{window.surface(), 0, 0}});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixel_of(image, i, 0), grey(i)) << i;
    // The desktop's black is index 0 too.
    EXPECT_EQ(pixel_of(image, 100, 100), grey(0));

    // Colours now map onto the new table.
    SetPixel(window.dc(), 0, 0, RGB(40, 40, 40));
    // 40 lies exactly between grey(2), which is 32, and grey(3), which is 48, so this also fixes
    // that a tie goes to the lower index.
    EXPECT_EQ(GetPixel(window.dc(), 0, 0), grey(2));
    // Pixel 0 now holds index 2. Black maps to entry 0 again, which the last comparison with the
    // standard colours relies on.
    SetPixel(window.dc(), 0, 0, standard[0]);

    EXPECT_EQ(set_color(screen, 0xFFFE, 0), 1);
    // The request without data succeeds only because 0xFFFE came just before it; the same call
    // fails further down.
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 0, nullptr, nullptr), 1);
    image = win16::gdi::compose_screen({{window.surface(), 0, 0}});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixel_of(image, i, 0), standard[i]) << i;

    // A request without data that no 0xFFFE announced, and indexes past the table, fail.
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 0, nullptr, nullptr), 0);
    // The table ends at index 15, so 16 is the first one refused.
    EXPECT_EQ(set_color(screen, 16, grey(1)), 0);
    // Four bytes are fewer than the six a request takes.
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 4, "abcd", nullptr), 0);
    win16::gdi::close_screen_dc(screen);
}

// Each case departs in one respect from the 640 by 480, 16-colour, settable display of the test
// above: in size, in depth (twice) or in a fixed table.
TEST(ColorTable, OnlyThe640By480VgaDriverSetsIt) {
    struct Case {
        int width;
        int height;
        Depth depth;
        win16::display::ColorTable table = win16::display::ColorTable::Settable;
    };
    const Case cases[] = {{800, 600, Depth::Colors16},
                          {640, 480, Depth::Colors256},
                          {640, 480, Depth::TrueColor},
                          {640, 480, Depth::Colors16, win16::display::ColorTable::Fixed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << static_cast<int>(c.depth) << " "
                                        << static_cast<int>(c.table));
        win16::display::configure(win16::display::Mode{c.width, c.height, c.depth, c.table});
        HDC screen = win16::gdi::open_screen_dc();
        EXPECT_EQ(query(screen, SETCOLORTABLE), 0);
        // The driver still answers for an escape it does support, so the zeros around this line
        // concern SETCOLORTABLE alone.
        EXPECT_EQ(query(screen, QUERYESCSUPPORT), 1);
        EXPECT_EQ(set_color(screen, 0xFFFF, 0), 0);
        EXPECT_EQ(set_color(screen, 3, grey(3)), 0);
        win16::gdi::close_screen_dc(screen);
    }
    // A DC handle this test never obtained gets 0 as well.
    EXPECT_EQ(query(HDC(WORD{0x7777}), SETCOLORTABLE), 0);
}

// Tests see what a program asked of the driver, in order, whatever the driver answered.
TEST(DriverCalls, EscapesAreRecordedInOrderUntilCleared) {
    use_display(640, 480, Depth::Colors16);
    HDC screen = win16::gdi::open_screen_dc();
    // Made before the clearing, so it must not show up among the four calls counted below.
    EXPECT_EQ(set_color(screen, 3, RGB(1, 2, 3)), 1);
    win16::gdi::clear_driver_calls();
    EXPECT_EQ(query(screen, SETCOLORTABLE), 1);
    COLORREF result = 0;
    EXPECT_EQ(set_color(screen, 0xFFFF, RGB(9, 9, 9), &result), 1);
    // A refused request is recorded like the others, with its result of 0.
    EXPECT_EQ(set_color(screen, 16, RGB(4, 5, 6)), 0);
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 0, nullptr, nullptr), 0);
    win16::gdi::close_screen_dc(screen);

    const auto calls = win16::gdi::escape_calls();
    // Stops the test on a wrong count, since the lines below index the calls directly.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].escape, QUERYESCSUPPORT);
    EXPECT_EQ(calls[0].in_size, 2);
    // `word` is the first WORD of the input: the escape asked about for a query, the table index
    // for a colour request.
    EXPECT_EQ(calls[0].word, SETCOLORTABLE);
    EXPECT_EQ(calls[0].result, 1);
    EXPECT_EQ(calls[1].escape, SETCOLORTABLE);
    EXPECT_EQ(calls[1].word, 0xFFFF);
    EXPECT_EQ(calls[1].color, RGB(9, 9, 9));
    EXPECT_EQ(calls[2].word, 16);
    EXPECT_EQ(calls[2].color, RGB(4, 5, 6));
    EXPECT_EQ(calls[2].result, 0);
    EXPECT_EQ(calls[3].in_size, 0);
    EXPECT_FALSE(calls[3].has_input);
    win16::gdi::clear_driver_calls();
    EXPECT_TRUE(win16::gdi::escape_calls().empty());
}

// Makes six palette calls on a window DC and a memory DC, then checks the kind, DC, window,
// palette and background flag recorded for them.
TEST(DriverCalls, PaletteSelectionsAndRealisationsNameTheDcAndItsWindow) {
    use_display(64, 48, Depth::Colors256);
    SurfaceDc window;
    LOGPALETTE logical{0x300, 1, {PALETTEENTRY{10, 20, 30, 0}}};
    HPALETTE palette = CreatePalette(&logical);
    ASSERT_TRUE(palette);
    // Comes after the palette is created, so that the record starts with UnrealizeObject.
    win16::gdi::clear_driver_calls();
    EXPECT_TRUE(UnrealizeObject(palette));
    HPALETTE previous = SelectPalette(window.dc(), palette, TRUE);
    RealizePalette(window.dc());
    // Puts the old palette back so that the new one is no longer selected here when it is deleted;
    // this is recorded as a selection too.
    SelectPalette(window.dc(), previous, FALSE);
    HDC memory = CreateCompatibleDC(HDC());
    SelectPalette(memory, palette, FALSE);
    SelectPalette(memory, previous, FALSE);
    DeleteDC(memory);
    DeleteObject(palette);

    using win16::gdi::PaletteCallKind;
    const auto calls = win16::gdi::palette_calls();
    // One Unrealize, one Realize and four selections; creating and deleting the memory DC and
    // deleting the palette add nothing.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, PaletteCallKind::Unrealize);
    EXPECT_EQ(calls[0].palette, palette);
    EXPECT_EQ(calls[1].kind, PaletteCallKind::Select);
    EXPECT_EQ(calls[1].dc, window.dc());
    EXPECT_EQ(calls[1].window, SurfaceDc::kWindow);
    EXPECT_EQ(calls[1].palette, palette);
    EXPECT_TRUE(calls[1].background);
    EXPECT_EQ(calls[2].kind, PaletteCallKind::Realize);
    // RealizePalette is given only the DC, so the palette and the background flag come from the
    // selection before it.
    EXPECT_EQ(calls[2].palette, palette);
    EXPECT_TRUE(calls[2].background);
    EXPECT_EQ(calls[3].palette, previous);
    EXPECT_FALSE(calls[3].background);
    // The memory DC is already deleted; its handle is only compared as a value.
    EXPECT_EQ(calls[4].dc, memory);
    // A memory DC belongs to no window, so the recorded window is null.
    EXPECT_EQ(calls[4].window, HWND());
    EXPECT_EQ(calls[4].palette, palette);
    EXPECT_EQ(calls[5].palette, previous);
    win16::gdi::clear_driver_calls();
    EXPECT_TRUE(win16::gdi::palette_calls().empty());
}
