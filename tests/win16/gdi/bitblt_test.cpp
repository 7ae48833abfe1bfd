/*
 * Exercises BitBlt and PatBlt between window surfaces and memory bitmaps: placement, clipping,
 * raster operations, conversion between monochrome and colour, and overlapping copies. The small
 * cases draw through a DC and read the result back with GetPixel. The large ones compare the pixel
 * buffers directly and, for the copy, the count of bytes written. Recorded surface changes are
 * taken once before a large blit to empty the list, then again afterwards to see what that blit
 * alone noted.
 */
#include <functional>

#include "gdi/bitmap.h"
#include "gdi/surface.h"
#include "gdi_fixture.h"
#include "win16/presentation.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

struct Blits : ::testing::Test {
    void SetUp() override { use_display(64, 48, win16::display::Depth::TrueColor); }
};

using Channel = std::function<unsigned(unsigned p, unsigned s, unsigned d)>;

// The expected function works on one 8-bit channel, given the pattern, source and destination
// values in that order. The name appears only in failure messages.
struct RopCase {
    const char* name;
    DWORD rop;
    Channel expected;
};

}  // namespace

// The 3 by 2 block at (5, 6) covers x 5 to 7 and y 6 to 7, so source pixel (2, 1) lands on (7, 7).
// The black checks are the neighbours just right of, left of and below the block.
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
    // Starting at source x 1, only columns 1 and 2 exist and go to x 20 and 21. Pixel (2, 1)
    // therefore lands on (21, 1), and x 22 stays untouched although ten columns were asked for.
    EXPECT_EQ(GetPixel(target.dc(), 21, 1), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(target.dc(), 22, 0), RGB(0, 0, 0));
}

TEST_F(Blits, RasterOperationsPerChannel) {
    // Taken bit by bit, these bytes contain each of the eight combinations of pattern, source and
    // destination bits exactly once. A single pixel thus checks the whole truth table of an
    // operation. Other values may lose that property.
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
    // Each case gets a new two-pixel surface. The blit covers only the first pixel, so the second
    // one reveals a write that runs too far.
    for (const RopCase& c : cases) {
        SurfaceDc target(2, 1);
        MemoryBitmap source(target.dc(), 2, 1, RGB(s, s, s));
        HBRUSH brush = CreateSolidBrush(RGB(p, p, p));
        HGDIOBJ old = SelectObject(target.dc(), brush);
        SetPixel(target.dc(), 0, 0, RGB(d, d, d));
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc, 0, 0, c.rop)) << c.name;
        // The ternary case gives ((0x3C ^ 0x0F) & 0x5A) ^ 0x0F = 0x1D: pattern bits where the
        // source is 1, destination bits where it is 0.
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
    // 14 is the size of the packed 16-bit BITMAP structure.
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
    // The target now holds red then blue, and red is its background colour, so the first pixel
    // turns white and the second black.
    BitBlt(mono_dc, 0, 0, 2, 1, target.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono_dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono_dc, 1, 0), RGB(0, 0, 0));

    // The old bitmap goes back before the DC and the monochrome bitmap are deleted.
    SelectObject(mono_dc, old);
    DeleteDC(mono_dc);
    DeleteObject(mono);
}

TEST_F(Blits, OverlappingCopyWithinOneSurface) {
    SurfaceDc target(6, 1);
    for (int x = 0; x < 4; ++x) SetPixel(target.dc(), x, 0, RGB(x * 10, 0, 0));
    // The row starts as 0, 10, 20, 30, 0, 0. XOR with itself shifted right by one gives 0, 10, 30,
    // 10, 30, 0.
    BitBlt(target.dc(), 1, 0, 4, 1, target.dc(), 0, 0, SRCINVERT);
    // Every destination pixel sees the source as it was before the blit.
    EXPECT_EQ(GetPixel(target.dc(), 1, 0), RGB(0 ^ 10, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 2, 0), RGB(10 ^ 20, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 4, 0), RGB(30, 0, 0));
    BitBlt(target.dc(), 2, 0, 4, 1, target.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(target.dc(), 2, 0), RGB(0, 0, 0));
    // Now 0, 10, 30, 10, 30, 0: a copy two to the right must not read what it just wrote.
    EXPECT_EQ(GetPixel(target.dc(), 3, 0), RGB(10, 0, 0));
    // A plain left-to-right copy would give 0 here, because x 2 has already been overwritten with
    // 0.
    EXPECT_EQ(GetPixel(target.dc(), 4, 0), RGB(30, 0, 0));
    EXPECT_EQ(GetPixel(target.dc(), 5, 0), RGB(10, 0, 0));
}

// Rows overlap too: a copy down or up within one surface reads each row before it is
// overwritten.
TEST_F(Blits, OverlappingCopyBetweenRowsOfOneSurface) {
    SurfaceDc target(2, 6);
    const auto fill_column = [&] {
        for (int y = 0; y < 6; ++y) SetPixel(target.dc(), 0, y, RGB(y * 40, 0, 0));
    };
    const auto column = [&] {
        std::vector<int> reds;
        for (int y = 0; y < 6; ++y) reds.push_back(GetRValue(GetPixel(target.dc(), 0, y)));
        return reds;
    };
    fill_column();
    BitBlt(target.dc(), 0, 2, 1, 4, target.dc(), 0, 0, SRCCOPY);
    // The column starts as 0, 40, 80, 120, 160, 200. Copying rows from the top would read rows 2
    // and 3 after they were replaced and end in 0, 40 instead of 80, 120.
    EXPECT_EQ(column(), (std::vector<int>{0, 40, 0, 40, 80, 120}));
    fill_column();
    BitBlt(target.dc(), 0, 0, 1, 4, target.dc(), 0, 2, SRCCOPY);
    // The upward copy needs the opposite order: working from the bottom would put 160, 200 in the
    // first two rows instead of 80, 120.
    EXPECT_EQ(column(), (std::vector<int>{80, 120, 160, 200, 160, 200}));
}

// A copy large enough to be streamed into the surface lands exactly where a small one would,
// counts its bytes and notes its rectangle, on both kinds of display.
TEST_F(Blits, LargeCopyIntoASurfaceIsExact) {
    // The 256-colour case is wider because its pixels take one byte instead of four, which would
    // otherwise make its rows much shorter in bytes.
    struct Case {
        Depth depth;
        int width;
    };
    for (const Case c : {Case{Depth::TrueColor, 700}, Case{Depth::Colors256, 1300}}) {
        SCOPED_TRACE(static_cast<int>(c.depth));
        use_display(1400, 200, c.depth);
        SurfaceDc target(1400, 200);
        HDC memory = CreateCompatibleDC(target.dc());
        HBITMAP bitmap = CreateCompatibleBitmap(target.dc(), c.width, 120);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The pattern is written straight into the bitmap's pixels, without going through GDI
        // drawing calls.
        win16::gdi::PixelBuffer& pixels = *win16::gdi::bitmap_pixels(bitmap);
        // Limits the pattern to values the pixel format can hold, so that comparing stored values
        // is exact.
        const std::uint32_t mask = win16::gdi::value_mask(pixels.format);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < c.width; ++x)
                pixels.put(x, y, static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u) & mask);
        }
        // A new surface reports itself as changed as a whole. Taking that report now leaves only
        // the blit's own rectangle for the check below.
        win16::gdi::take_surface_changes(target.surface());
        win16::gdi::reset_surface_bytes_blitted();
        ASSERT_TRUE(BitBlt(target.dc(), 37, 11, c.width, 120, memory, 0, 0, SRCCOPY));

        const win16::gdi::PixelBuffer& shown = target.surface()->pixels;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 1400; ++x) {
                const bool inside = x >= 37 && x < 37 + c.width && y >= 11 && y < 131;
                // ASSERT stops at the first wrong pixel; EXPECT could report many thousands.
                // Pixels outside the rectangle must still be 0, as in a new surface.
                ASSERT_EQ(shown.get(x, y), inside ? pixels.get(x - 37, y - 11) : 0u) << x << ", " << y;
            }
        }
        const int bytes_per_pixel = c.depth == Depth::TrueColor ? 4 : 1;
        // 700 * 120 * 4 = 336000 bytes in true colour and 1300 * 120 * 1 = 156000 with 256
        // colours.
        EXPECT_EQ(win16::gdi::surface_bytes_blitted(), std::uint64_t(c.width) * 120 * bytes_per_pixel);
        const win16::gdi::SurfaceChanges changes = win16::gdi::take_surface_changes(target.surface());
        ASSERT_EQ(changes.rects.size(), 1u);
        EXPECT_EQ(changes.rects[0].left, 37);
        EXPECT_EQ(changes.rects[0].top, 11);
        EXPECT_EQ(changes.rects[0].right, 37 + c.width);
        EXPECT_EQ(changes.rects[0].bottom, 131);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
}

// A fill large enough to be streamed into the surface (several MiB of wide rows) sets every
// pixel of its rectangle to the brush and nothing beside it, whatever the rows' alignment.
TEST_F(Blits, LargeFillOfASurfaceIsExact) {
    use_display(1700, 1000, Depth::TrueColor);
    SurfaceDc target(1700, 1000);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HGDIOBJ old = SelectObject(target.dc(), brush);
    win16::gdi::take_surface_changes(target.surface());
    // 1601 * 990 pixels of four bytes are about 6 MiB. Starting at x 3 puts the first pixel 12
    // bytes into its row, and the odd width makes the end uneven as well.
    ASSERT_TRUE(PatBlt(target.dc(), 3, 5, 1601, 990, PATCOPY));
    const win16::gdi::PixelBuffer& shown = target.surface()->pixels;
    // The stored value of the brush colour is read from the first filled pixel instead of being
    // computed here. It must differ from 0, or filled and untouched pixels would look the same.
    const std::uint32_t ink = shown.get(3, 5);
    EXPECT_NE(ink, 0u);
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 1700; ++x) {
            const bool inside = x >= 3 && x < 1604 && y >= 5 && y < 995;
            ASSERT_EQ(shown.get(x, y), inside ? ink : 0u) << x << ", " << y;
        }
    }
    const win16::gdi::SurfaceChanges changes = win16::gdi::take_surface_changes(target.surface());
    ASSERT_EQ(changes.rects.size(), 1u);
    // The right and bottom edges are exclusive: 3 + 1601 = 1604 and 5 + 990 = 995.
    EXPECT_EQ(changes.rects[0].right, 1604);
    EXPECT_EQ(changes.rects[0].bottom, 995);
    SelectObject(target.dc(), old);
    DeleteObject(brush);
}

TEST_F(Blits, BadHandlesFailQuietly) {
    SurfaceDc target;
    EXPECT_FALSE(BitBlt(HDC(WORD{0x7777}), 0, 0, 1, 1, target.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, HDC(), 0, 0, SRCCOPY));
    EXPECT_FALSE(Rectangle(HDC(), 0, 0, 1, 1));
    // GetPixel reports failure as 0xFFFFFFFF, which no RGB value equals, so it cannot be mistaken
    // for black.
    EXPECT_EQ(GetPixel(HDC(WORD{0x7777}), 0, 0), COLORREF{0xFFFFFFFF});
    EXPECT_FALSE(SelectObject(target.dc(), HGDIOBJ(WORD{0x7777})));
    EXPECT_EQ(GetObject(HGDIOBJ(WORD{0x7777}), 14, nullptr), 0);
}
