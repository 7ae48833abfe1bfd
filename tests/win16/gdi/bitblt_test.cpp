#include <functional>

#include "gdi_fixture.h"

using namespace win16::gdi::testing;

namespace {

struct Blits : ::testing::Test {
    void SetUp() override { use_display(64, 48, win16::display::Depth::TrueColor); }
};

// A memory DC holding a colour bitmap of one colour.
struct MemoryBitmap {
    MemoryBitmap(HDC reference, int w, int h, COLORREF color) {
        dc = CreateCompatibleDC(reference);
        bitmap = CreateCompatibleBitmap(reference, w, h);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~MemoryBitmap() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

using Channel = std::function<unsigned(unsigned p, unsigned s, unsigned d)>;

struct RopCase {
    const char* name;
    DWORD rop;
    Channel expected;
};

}  // namespace

TEST_F(Blits, CopyLandsWhereAsked) {
    SurfaceDc target;
    MemoryBitmap source(target.dc(), 3, 2, RGB(10, 20, 30));
    SetPixel(source.dc, 2, 1, RGB(200, 100, 50));
    ASSERT_TRUE(BitBlt(target.dc(), 5, 6, 3, 2, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target.dc(), 5, 6), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(target.dc(), 7, 7), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(target.dc(), 8, 7), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 4, 6), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 5, 8), RGB(0, 0, 0));
    // Partly outside the source: only the part that exists is copied.
    ASSERT_TRUE(BitBlt(target.dc(), 20, 0, 10, 10, source.dc, 1, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target.dc(), 21, 1), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(target.dc(), 22, 0), RGB(0, 0, 0));
}

TEST_F(Blits, RasterOperationsPerChannel) {
    const unsigned p = 0x3C, s = 0x5A, d = 0x0F;
    const std::vector<RopCase> cases = {
        {"SRCCOPY", SRCCOPY, [](unsigned, unsigned s, unsigned) { return s; }},
        {"SRCINVERT", SRCINVERT, [](unsigned, unsigned s, unsigned d) { return s ^ d; }},
        {"SRCAND", SRCAND, [](unsigned, unsigned s, unsigned d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](unsigned, unsigned s, unsigned d) { return s | d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](unsigned, unsigned s, unsigned) { return ~s & 0xFF; }},
        {"SRCERASE", SRCERASE, [](unsigned, unsigned s, unsigned d) { return s & ~d & 0xFF; }},
        {"MERGECOPY", MERGECOPY, [](unsigned p, unsigned s, unsigned) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](unsigned, unsigned s, unsigned d) { return (~s | d) & 0xFF; }},
        {"PATCOPY", PATCOPY, [](unsigned p, unsigned, unsigned) { return p; }},
        {"PATINVERT", PATINVERT, [](unsigned p, unsigned, unsigned d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](unsigned, unsigned, unsigned d) { return ~d & 0xFF; }},
        {"BLACKNESS", BLACKNESS, [](unsigned, unsigned, unsigned) { return 0u; }},
        {"WHITENESS", WHITENESS, [](unsigned, unsigned, unsigned) { return 0xFFu; }},
        // DSPDxax: a ternary operation with no shortcut of its own.
        {"0xE20746", 0x00E20746, [](unsigned p, unsigned s, unsigned d) { return ((p ^ d) & s) ^ d; }},
    };
    for (const RopCase& c : cases) {
        SurfaceDc target(2, 1);
        MemoryBitmap source(target.dc(), 2, 1, RGB(s, s, s));
        HBRUSH brush = CreateSolidBrush(RGB(p, p, p));
        HGDIOBJ old = SelectObject(target.dc(), brush);
        SetPixel(target.dc(), 0, 0, RGB(d, d, d));
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc, 0, 0, c.rop)) << c.name;
        const unsigned v = c.expected(p, s, d) & 0xFF;
        EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(v, v, v)) << c.name;
        EXPECT_EQ(GetPixel(target.dc(), 1, 0), RGB(0, 0, 0)) << c.name;
        SelectObject(target.dc(), old);
        DeleteObject(brush);
    }
}

TEST_F(Blits, MonochromeMeetsColour) {
    SurfaceDc target(4, 1);
    HDC mono_dc = CreateCompatibleDC(target.dc());
    // A memory DC without a bitmap of its own makes monochrome bitmaps, as in Windows.
    HBITMAP mono = CreateCompatibleBitmap(mono_dc, 2, 1);
    BITMAP info{};
    ASSERT_EQ(GetObject(mono, sizeof info, &info), 14);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    HGDIOBJ old = SelectObject(mono_dc, mono);
    SetPixel(mono_dc, 0, 0, RGB(0, 0, 0));
    SetPixel(mono_dc, 1, 0, RGB(255, 255, 255));

    // 0 bits take the destination's text colour, 1 bits its background colour.
    SetTextColor(target.dc(), RGB(255, 0, 0));
    SetBkColor(target.dc(), RGB(0, 0, 255));
    BitBlt(target.dc(), 0, 0, 2, 1, mono_dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 1, 0), RGB(0, 0, 255));

    // Into monochrome: the source's background colour becomes 1 (white), the rest 0.
    SetBkColor(target.dc(), RGB(255, 0, 0));
    BitBlt(mono_dc, 0, 0, 2, 1, target.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono_dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono_dc, 1, 0), RGB(0, 0, 0));

    SelectObject(mono_dc, old);
    DeleteDC(mono_dc);
    DeleteObject(mono);
}

TEST_F(Blits, OverlappingCopyWithinOneSurface) {
    SurfaceDc target(6, 1);
    for (int x = 0; x < 4; ++x) SetPixel(target.dc(), x, 0, RGB(x * 10, 0, 0));
    BitBlt(target.dc(), 1, 0, 4, 1, target.dc(), 0, 0, SRCINVERT);
    // Every destination pixel sees the source as it was before the blit.
    EXPECT_EQ(GetPixel(target.dc(), 1, 0), RGB(0 ^ 10, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 2, 0), RGB(10 ^ 20, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 4, 0), RGB(30, 0, 0));
    BitBlt(target.dc(), 2, 0, 4, 1, target.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(target.dc(), 2, 0), RGB(0, 0, 0));
    // Now 0, 10, 30, 10, 30, 0: a copy two to the right must not read what it just wrote.
    EXPECT_EQ(GetPixel(target.dc(), 3, 0), RGB(10, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 4, 0), RGB(30, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 5, 0), RGB(10, 0, 0));
}

TEST_F(Blits, BadHandlesFailQuietly) {
    SurfaceDc target;
    EXPECT_FALSE(BitBlt(HDC(WORD{0x7777}), 0, 0, 1, 1, target.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, HDC(), 0, 0, SRCCOPY));
    EXPECT_FALSE(Rectangle(HDC(), 0, 0, 1, 1));
    EXPECT_EQ(GetPixel(HDC(WORD{0x7777}), 0, 0), COLORREF{0xFFFFFFFF});
    EXPECT_FALSE(SelectObject(target.dc(), HGDIOBJ(WORD{0x7777})));
    EXPECT_EQ(GetObject(HGDIOBJ(WORD{0x7777}), 14, nullptr), 0);
}
