// Icons drawn through their masks: the colour where the mask is clear, the background left
// alone where it is set.
#include "dialog_fixture.h"

#include <array>

#include "win16/display.h"

namespace win16::user::testing {

namespace {

constexpr int kSize = 32;
// Both row sizes are multiples of four bytes, as bitmap rows must be, so no padding is needed
// after the pixels.
constexpr int kColorRow = kSize / 2;  // 4 bits a pixel: 16 bytes a row
constexpr int kMaskRow = 4;           // 1 bit a pixel: 4 bytes a row

// The VGA colours; index 12 is bright red.
constexpr std::array<RGBQUAD, 16> kColors{{
    {0, 0, 0, 0},
    {0, 0, 128, 0},
    {0, 128, 0, 0},
    {0, 128, 128, 0},
    {128, 0, 0, 0},
    {128, 0, 128, 0},
    {128, 128, 0, 0},
    {192, 192, 192, 0},
    {128, 128, 128, 0},
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {255, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 0, 255, 0},
    {0, 255, 255, 0},
    {255, 255, 255, 0},
}};

// Left half red and opaque, right half transparent (mask bits set, colour bits 0).
std::array<BYTE, kColorRow * kSize> color_bits() {
    std::array<BYTE, kColorRow * kSize> bits{};
    // One byte holds two pixels, so x goes in steps of two and 0xCC is colour 12 twice. x from 0
    // to 14 fills bytes 0 to 7 of each row, and bytes 8 to 15 stay 0. RGBQUAD lists blue first,
    // which makes {0, 0, 255, 0} red.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; x += 2) bits[static_cast<std::size_t>(y * kColorRow + x / 2)] = 0xCC;
    return bits;
}

// Bytes 0 and 1 of each row stay clear for the opaque pixels 0 to 15; bytes 2 and 3 are set for
// the transparent pixels 16 to 31. This split must match the one in color_bits.
std::array<BYTE, kMaskRow * kSize> mask_bits() {
    std::array<BYTE, kMaskRow * kSize> bits{};
    for (int y = 0; y < kSize; ++y) {
        bits[static_cast<std::size_t>(y * kMaskRow + 2)] = 0xFF;
        bits[static_cast<std::size_t>(y * kMaskRow + 3)] = 0xFF;
    }
    return bits;
}

// Blue, with a red top row whose first eight pixels are transparent: the rows are stored
// bottom up, so all of that is in the last stored row.
std::array<BYTE, kColorRow * kSize> top_row_color_bits() {
    std::array<BYTE, kColorRow * kSize> bits{};
    bits.fill(0x99);
    // The last stored row begins at byte 31 * 16 = 496. Its first four bytes are eight pixels of
    // colour 0, which must lie exactly under the mask bits set in top_row_mask_bits; the other
    // twelve bytes are red, and 0x99 elsewhere is colour 9, blue.
    for (int x = 0; x < kColorRow; ++x) bits[static_cast<std::size_t>((kSize - 1) * kColorRow + x)] = x < 4 ? 0 : 0xCC;
    return bits;
}

std::array<BYTE, kMaskRow * kSize> top_row_mask_bits() {
    std::array<BYTE, kMaskRow * kSize> bits{};
    // Byte 31 * 4 = 124 covers the first eight pixels of the last stored row, the top left of the
    // icon as drawn.
    bits[static_cast<std::size_t>((kSize - 1) * kMaskRow)] = 0xFF;
    return bits;
}

// Objects in one source file are initialised from top to bottom, so the bits must come before
// kIcons, and kIcons before kIconTable.
const auto kColorBits = color_bits();
const auto kMaskBits = mask_bits();
const auto kTopRowColorBits = top_row_color_bits();
const auto kTopRowMaskBits = top_row_mask_bits();
const std::array<IconResource, 2> kIcons{{
    {{"half", 0}, kSize, kSize, 4, kColors, kColorBits, kMaskBits},
    {{"top_row", 0}, kSize, kSize, 4, kColors, kTopRowColorBits, kTopRowMaskBits},
}};
const ResourceTable kIconTable{{}, {}, kIcons, {}};

class Icons : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        register_resources(icon_instance, &kIconTable);
    }
    void TearDown() override {
        // The null table undoes what SetUp registered under this instance, before the base fixture
        // is taken down.
        register_resources(icon_instance, nullptr);
        DialogTest::TearDown();
    }
    HINSTANCE icon_instance{HINSTANCE(static_cast<WORD>(0x5151))};
};

TEST_F(Icons, ColourWhereTheMaskIsClearBackgroundWhereItIsSet) {
    const HWND window = make_top("icons", 10, 10, 120, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    // Painting now leaves the white background in place before the icon is drawn, so the
    // transparent half has a known colour to show.
    UpdateWindow(window);
    const HICON icon = LoadIcon(icon_instance, "HALF");
    ASSERT_TRUE(icon) << "icons are found by name without regard to case";
    EXPECT_EQ(LoadIcon(icon_instance, "half"), icon) << "the same resource gives the same icon";
    HDC dc = GetDC(window);
    // Counted after LoadIcon and GetDC, so that a difference can come only from the drawing.
    const std::size_t bitmaps_before = gdi::live_objects().bitmap;
    EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
    // The icon's corner is at 4, so these two reads are its own pixels (3, 3) in the red half and
    // (28, 3) in the transparent half.
    EXPECT_EQ(GetPixel(dc, 4 + 3, 4 + 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4 + 28, 4 + 3), RGB(255, 255, 255)) << "the transparent half shows the window";
    EXPECT_EQ(gdi::live_objects().bitmap, bitmaps_before) << "drawing an icon keeps no bitmap";
    ReleaseDC(window, dc);
}

// The pixels a desktop is given for a window's icon are those DrawIcon shows, top row first,
// and see-through where the background shows.
TEST_F(Icons, PixelsForTheDesktopAreWhatDrawIconShows) {
    const HWND window = make_top("icons", 10, 10, 120, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    for (const char* name : {"half", "top_row"}) {
        const HICON icon = LoadIcon(icon_instance, name);
        const inspect::IconPixels pixels = inspect::icon_pixels(icon);
        // Checked with ASSERT because the loops below index argb by kSize.
        ASSERT_EQ(pixels.width, kSize) << name;
        ASSERT_EQ(pixels.height, kSize) << name;
        HDC dc = GetDC(window);
        // The transparent pixels are expected to be white, so the area is whitened for each icon;
        // otherwise the first icon's red would show through the second.
        PatBlt(dc, 0, 0, kSize, kSize, WHITENESS);
        ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
        // Differences are counted, so a wrong icon gives one failure and not up to 1024 of them.
        int mismatches = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint32_t argb = pixels.argb[static_cast<std::size_t>(y * kSize + x)];
                const COLORREF drawn = GetPixel(dc, x, y);
                // argb keeps red in bits 16 to 23 while a COLORREF keeps it in the lowest byte, so
                // the channels are taken apart and packed again.
                const COLORREF expected = (argb >> 24) == 0 ? RGB(255, 255, 255)
                                                            : RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
                // A mask bit is either set or clear, so an alpha between 0 and 0xFF counts as an
                // error.
                if ((argb >> 24) != 0 && (argb >> 24) != 0xFF) ++mismatches;
                if (drawn != expected) ++mismatches;
            }
        }
        ReleaseDC(window, dc);
        EXPECT_EQ(mismatches, 0) << name;
    }
    // Every row of "half" is the same, so it would look right even upside down. This icon differs
    // in its top row alone: index 0 is masked, index 8 is the first red pixel, and index 1023 is
    // the bottom right.
    const inspect::IconPixels top = inspect::icon_pixels(LoadIcon(icon_instance, "top_row"));
    EXPECT_EQ(top.argb[0], 0u) << "the top-left corner is see-through";
    EXPECT_EQ(top.argb[8], 0xFFFF0000u) << "the top row is red";
    EXPECT_EQ(top.argb[kSize * kSize - 1], 0xFF0000FFu) << "the rest is blue";
    EXPECT_TRUE(inspect::icon_pixels(LoadIcon(HINSTANCE(), IDI_EXCLAMATION)).argb.empty()) << "a system icon has none";
}

TEST_F(Icons, MissingIconsAreNullAndSystemIconsDraw) {
    EXPECT_FALSE(LoadIcon(icon_instance, "absent"));
    EXPECT_FALSE(LoadIcon(HINSTANCE(), MAKEINTRESOURCE(1)));
    // A null instance asks for the system's own icons, which need no entry in kIconTable.
    const HICON exclamation = LoadIcon(HINSTANCE(), IDI_EXCLAMATION);
    ASSERT_TRUE(exclamation);
    const HWND window = make_top("icons", 10, 10, 120, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, exclamation));
    EXPECT_NE(GetPixel(dc, 16, 16), RGB(255, 255, 255)) << "the sign's disc covers the middle";
    // 999 is a handle LoadIcon did not give out here; DrawIcon must report failure for it.
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON(static_cast<WORD>(999))));
    ReleaseDC(window, dc);
}

}  // namespace

}  // namespace win16::user::testing
