// Icons drawn through their masks: the colour where the mask is clear, the background left
// alone where it is set.
#include "dialog_fixture.h"

#include <array>

#include "win16/display.h"

namespace win16::user::testing {

namespace {

constexpr int kSize = 32;
constexpr int kColorRow = kSize / 2;  // 4 bits a pixel: 16 bytes a row
constexpr int kMaskRow = 4;           // 1 bit a pixel: 4 bytes a row

// The VGA colours; index 12 is bright red.
constexpr std::array<RGBQUAD, 16> kColors{{
    {0, 0, 0, 0}, {0, 0, 128, 0}, {0, 128, 0, 0}, {0, 128, 128, 0}, {128, 0, 0, 0}, {128, 0, 128, 0},
    {128, 128, 0, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 0, 0},
    {0, 0, 255, 0}, {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
}};

// Left half red and opaque, right half transparent (mask bits set, colour bits 0).
std::array<BYTE, kColorRow * kSize> color_bits() {
    std::array<BYTE, kColorRow * kSize> bits{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; x += 2) bits[static_cast<std::size_t>(y * kColorRow + x / 2)] = 0xCC;
    return bits;
}

std::array<BYTE, kMaskRow * kSize> mask_bits() {
    std::array<BYTE, kMaskRow * kSize> bits{};
    for (int y = 0; y < kSize; ++y) {
        bits[static_cast<std::size_t>(y * kMaskRow + 2)] = 0xFF;
        bits[static_cast<std::size_t>(y * kMaskRow + 3)] = 0xFF;
    }
    return bits;
}

const auto kColorBits = color_bits();
const auto kMaskBits = mask_bits();
const std::array<IconResource, 1> kIcons{{{{"half", 0}, kSize, kSize, 4, kColors, kColorBits, kMaskBits}}};
const ResourceTable kIconTable{{}, {}, kIcons, {}};

class Icons : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        register_resources(icon_instance, &kIconTable);
    }
    void TearDown() override {
        register_resources(icon_instance, nullptr);
        DialogTest::TearDown();
    }
    HINSTANCE icon_instance{HINSTANCE(static_cast<WORD>(0x5151))};
};

TEST_F(Icons, ColourWhereTheMaskIsClearBackgroundWhereItIsSet) {
    const HWND window = make_top("icons", 10, 10, 120, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    const HICON icon = LoadIcon(icon_instance, "HALF");
    ASSERT_TRUE(icon) << "icons are found by name without regard to case";
    EXPECT_EQ(LoadIcon(icon_instance, "half"), icon) << "the same resource gives the same icon";
    HDC dc = GetDC(window);
    const std::size_t bitmaps_before = gdi::live_objects().bitmap;
    EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
    EXPECT_EQ(GetPixel(dc, 4 + 3, 4 + 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4 + 28, 4 + 3), RGB(255, 255, 255)) << "the transparent half shows the window";
    EXPECT_EQ(gdi::live_objects().bitmap, bitmaps_before) << "drawing an icon keeps no bitmap";
    ReleaseDC(window, dc);
}

TEST_F(Icons, MissingIconsAreNullAndSystemIconsDraw) {
    EXPECT_FALSE(LoadIcon(icon_instance, "absent"));
    EXPECT_FALSE(LoadIcon(HINSTANCE(), MAKEINTRESOURCE(1)));
    const HICON exclamation = LoadIcon(HINSTANCE(), IDI_EXCLAMATION);
    ASSERT_TRUE(exclamation);
    const HWND window = make_top("icons", 10, 10, 120, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, exclamation));
    EXPECT_NE(GetPixel(dc, 16, 16), RGB(255, 255, 255)) << "the sign's disc covers the middle";
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON(static_cast<WORD>(999))));
    ReleaseDC(window, dc);
}

}  // namespace

}  // namespace win16::user::testing
