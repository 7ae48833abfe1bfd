// LoadBitmap turns an instance's bitmap resource into a device bitmap; a missing or broken
// resource gives 0 and makes no object.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "win16/display.h"
#include "win16/resources.h"

namespace {

// A 4 x 2 picture of 4 bits a pixel, bottom row first: red green blue white, then black x4.
alignas(4) const BYTE kDib[] = {
    40,   0,    0, 0, 4, 0, 0,   0, 2, 0,   0, 0, 1,   0, 4, 0, 0,   0,   0,   0,
    8,    0,    0, 0,                                            // size, w, h, planes, bpp, BI_RGB, image size
    0,    0,    0, 0, 0, 0, 0,   0, 5, 0,   0, 0, 0,   0, 0, 0,  // 5 colours used
    0,    0,    0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,  // black red green blue white
    0x00, 0x00, 0, 0,                                                              // bottom row: black
    0x12, 0x34, 0, 0,                                                              // top row
};
// The header promises 4 x 2 but the bits are cut short.
alignas(4) const BYTE kShortDib[] = {40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0,   8,
                                     0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12};

const BitmapResource kBitmaps[] = {{{"bm_test", 0}, kDib}, {{"bm_short", 0}, kShortDib}, {{nullptr, 9}, kDib}};
const ResourceTable kTable = {{}, {}, {}, kBitmaps};
const HINSTANCE kInstance = HINSTANCE(WORD{0x2340});

class LoadBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::display::configure({640, 480, win16::display::Depth::TrueColor});
        win16::register_resources(kInstance, &kTable);
    }
    void TearDown() override { win16::register_resources(kInstance, nullptr); }
};

TEST_F(LoadBitmapTest, MakesTheDeviceBitmapOfTheResource) {
    const std::size_t bitmaps_before = win16::gdi::live_objects().bitmap;
    for (LPCSTR name : {static_cast<LPCSTR>("BM_TEST"), MAKEINTRESOURCE(9)}) {
        HBITMAP bitmap = LoadBitmap(kInstance, name);
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 4);
        EXPECT_EQ(info.bmHeight, 2);

        HDC dc = CreateCompatibleDC(HDC());
        HGDIOBJ old = SelectObject(dc, bitmap);
        const std::vector<COLORREF> top = {GetPixel(dc, 0, 0), GetPixel(dc, 1, 0), GetPixel(dc, 2, 0),
                                           GetPixel(dc, 3, 0)};
        EXPECT_EQ(top, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)}));
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(win16::gdi::live_objects().bitmap, bitmaps_before);
}

TEST_F(LoadBitmapTest, MissingOrBrokenGivesZero) {
    const std::size_t bitmaps_before = win16::gdi::live_objects().bitmap;
    EXPECT_FALSE(LoadBitmap(kInstance, "bm_none"));
    EXPECT_FALSE(LoadBitmap(kInstance, "bm_short"));
    EXPECT_FALSE(LoadBitmap(kInstance, nullptr));
    EXPECT_FALSE(LoadBitmap(HINSTANCE(WORD{0x7770}), "bm_test"));
    EXPECT_FALSE(LoadBitmap(HINSTANCE(), "bm_test"));
    EXPECT_EQ(win16::gdi::live_objects().bitmap, bitmaps_before);
}

}  // namespace
