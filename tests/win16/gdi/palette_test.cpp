#include <memory>

#include "dib_builder.h"
#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

COLORREF pixel_of(const win16::gdi::RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

struct Palettes : ::testing::Test {
    void SetUp() override { use_display(64, 48, Depth::Colors256); }
};

constexpr COLORREF kDusk = RGB(10, 20, 30);
constexpr COLORREF kMoss = RGB(40, 90, 60);

// Converts a one-row 24-bit DIB of `colors` through `dc` and draws it at (0, 0) of the desktop.
void show_true_colors(HDC dc, const std::vector<COLORREF>& colors) {
    const PackedDib dib = make_dib(24, {colors}, {});
    DibBlock block(dib);
    HBITMAP bitmap = CreateDIBitmap(dc, block.header(), CBM_INIT, block.bits(), block.info(), DIB_RGB_COLORS);
    ASSERT_TRUE(bitmap);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, static_cast<int>(colors.size()), 1, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

}  // namespace

TEST_F(Palettes, RealisationPlacesNewColoursAndShowsThem) {
    HDC screen = win16::gdi::open_screen_dc();
    LogicalPalette logical({RGB(255, 0, 0), kDusk, kMoss});
    HPALETTE palette = CreatePalette(logical.get());
    ASSERT_TRUE(palette);
    EXPECT_EQ(GetObject(palette, 2, nullptr), 2);

    // Through the default palette a photo's colours fall on the nearest static colour.
    show_true_colors(screen, {kDusk, kMoss});
    EXPECT_EQ(pixel_of(win16::gdi::compose_screen({}), 0, 0), RGB(0, 0, 0));

    HPALETTE previous = SelectPalette(screen, palette, FALSE);
    EXPECT_EQ(previous, HPALETTE(GetStockObject(DEFAULT_PALETTE)));
    // Red is a static colour already; the other two take free entries.
    EXPECT_EQ(RealizePalette(screen), 2u);
    EXPECT_EQ(RealizePalette(screen), 0u);  // already in place
    show_true_colors(screen, {kDusk, kMoss});
    win16::gdi::RgbImage image = win16::gdi::compose_screen({});
    EXPECT_EQ(pixel_of(image, 0, 0), kDusk);
    EXPECT_EQ(pixel_of(image, 1, 0), kMoss);

    EXPECT_FALSE(DeleteObject(palette));  // still selected
    EXPECT_TRUE(UnrealizeObject(palette));
    EXPECT_EQ(RealizePalette(screen), 2u);

    // A new foreground palette takes the free entries over: what was drawn with the old
    // indexes now shows the new palette's colours.
    LogicalPalette other_colors({RGB(200, 10, 10), RGB(10, 200, 10)});
    HPALETTE other = CreatePalette(other_colors.get());
    SelectPalette(screen, other, FALSE);
    EXPECT_EQ(RealizePalette(screen), 2u);
    image = win16::gdi::compose_screen({});
    EXPECT_EQ(pixel_of(image, 0, 0), RGB(200, 10, 10));

    SelectPalette(screen, previous, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteObject(other));
    win16::gdi::close_screen_dc(screen);
    EXPECT_EQ(win16::gdi::live_objects().palette, 0u);
}

TEST_F(Palettes, OnlyTheFreeEntriesAreTaken) {
    HDC screen = win16::gdi::open_screen_dc();
    std::vector<COLORREF> many;
    for (int i = 0; i < 250; ++i) many.push_back(RGB(i, 255 - i, 77));
    LogicalPalette logical(many);
    HPALETTE palette = CreatePalette(logical.get());
    SelectPalette(screen, palette, FALSE);
    EXPECT_EQ(RealizePalette(screen), 236u);

    // A background palette finds no entry left: it shares the nearest ones.
    LogicalPalette late({RGB(1, 2, 250)});
    HPALETTE background = CreatePalette(late.get());
    HDC memory = CreateCompatibleDC(screen);
    SelectPalette(memory, background, TRUE);
    EXPECT_EQ(RealizePalette(memory), 0u);
    DeleteDC(memory);

    SelectPalette(screen, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(palette);
    DeleteObject(background);
    win16::gdi::close_screen_dc(screen);
}

TEST_F(Palettes, BackgroundRealisationUsesWhatIsLeft) {
    HDC screen = win16::gdi::open_screen_dc();
    LogicalPalette first({kDusk});
    LogicalPalette second({kDusk, kMoss});
    HPALETTE front = CreatePalette(first.get());
    HPALETTE back = CreatePalette(second.get());
    SelectPalette(screen, front, FALSE);
    EXPECT_EQ(RealizePalette(screen), 1u);
    HDC memory = CreateCompatibleDC(screen);
    SelectPalette(memory, back, TRUE);
    // Dusk is in place already; only moss needs an entry.
    EXPECT_EQ(RealizePalette(memory), 1u);
    DeleteDC(memory);
    SelectPalette(screen, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(front);
    DeleteObject(back);
    win16::gdi::close_screen_dc(screen);
}

TEST(PaletteCalls, RefusedInputAndOtherDisplays) {
    use_display(64, 48, Depth::TrueColor);
    LogicalPalette logical({kDusk});
    auto bytes = logical.bytes;
    reinterpret_cast<LOGPALETTE*>(bytes.data())->palVersion = 0x200;
    EXPECT_FALSE(CreatePalette(reinterpret_cast<const LOGPALETTE*>(bytes.data())));
    reinterpret_cast<LOGPALETTE*>(bytes.data())->palVersion = 0x300;
    reinterpret_cast<LOGPALETTE*>(bytes.data())->palNumEntries = 0;
    EXPECT_FALSE(CreatePalette(reinterpret_cast<const LOGPALETTE*>(bytes.data())));
    EXPECT_FALSE(CreatePalette(nullptr));

    // On a true-colour display there is no system palette to realise into.
    HDC screen = win16::gdi::open_screen_dc();
    HPALETTE palette = CreatePalette(logical.get());
    SelectPalette(screen, palette, FALSE);
    EXPECT_EQ(RealizePalette(screen), 0u);
    EXPECT_FALSE(SelectObject(screen, palette));  // palettes go through SelectPalette
    SelectPalette(screen, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(palette);
    win16::gdi::close_screen_dc(screen);
    EXPECT_FALSE(SelectPalette(HDC(WORD{0x7777}), HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE));
}
