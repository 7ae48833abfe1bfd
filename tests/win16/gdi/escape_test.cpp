#include <cstring>

#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

#pragma pack(push, 1)
struct ColorRequest {
    WORD index;
    COLORREF color;
};
#pragma pack(pop)
static_assert(sizeof(ColorRequest) == 6);

int query(HDC dc, WORD escape) { return Escape(dc, QUERYESCSUPPORT, 2, &escape, nullptr); }

int set_color(HDC dc, WORD index, COLORREF color, COLORREF* result = nullptr) {
    const ColorRequest request{index, color};
    return Escape(dc, SETCOLORTABLE, sizeof request, &request, result);
}

COLORREF pixel_of(const win16::gdi::RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

COLORREF grey(int i) { return RGB(i * 16, i * 16, i * 16); }

}  // namespace

TEST(ColorTable, SeventeenRequestsThenTheStandardColoursBack) {
    use_display(640, 480, Depth::Colors16);
    HDC screen = win16::gdi::open_screen_dc();
    EXPECT_EQ(query(screen, SETCOLORTABLE), 1);

    // A window showing the 16 standard colours, one pixel each.
    SurfaceDc window(16, 1);
    const COLORREF standard[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                   RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                   RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                   RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    for (int i = 0; i < 16; ++i) SetPixel(window.dc(), i, 0, standard[i]);

    COLORREF result = 0;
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
    EXPECT_EQ(GetPixel(window.dc(), 0, 0), grey(2));
    SetPixel(window.dc(), 0, 0, standard[0]);

    EXPECT_EQ(set_color(screen, 0xFFFE, 0), 1);
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 0, nullptr, nullptr), 1);
    image = win16::gdi::compose_screen({{window.surface(), 0, 0}});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixel_of(image, i, 0), standard[i]) << i;

    // A request without data that no 0xFFFE announced, and indexes past the table, fail.
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 0, nullptr, nullptr), 0);
    EXPECT_EQ(set_color(screen, 16, grey(1)), 0);
    EXPECT_EQ(Escape(screen, SETCOLORTABLE, 4, "abcd", nullptr), 0);
    win16::gdi::close_screen_dc(screen);
}

TEST(ColorTable, OnlyThe640By480VgaDriverSetsIt) {
    struct Case {
        int width;
        int height;
        Depth depth;
    };
    for (const Case& c : {Case{800, 600, Depth::Colors16}, Case{640, 480, Depth::Colors256}, Case{640, 480, Depth::TrueColor}}) {
        SCOPED_TRACE(c.width);
        use_display(c.width, c.height, c.depth);
        HDC screen = win16::gdi::open_screen_dc();
        EXPECT_EQ(query(screen, SETCOLORTABLE), 0);
        EXPECT_EQ(query(screen, QUERYESCSUPPORT), 1);
        EXPECT_EQ(set_color(screen, 0xFFFF, 0), 0);
        EXPECT_EQ(set_color(screen, 3, grey(3)), 0);
        win16::gdi::close_screen_dc(screen);
    }
    EXPECT_EQ(query(HDC(WORD{0x7777}), SETCOLORTABLE), 0);
}
