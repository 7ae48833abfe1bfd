/*
 * Converts small packed DIBs with dib_to_bitmap and compares the bitmaps pixel by pixel with the
 * colours the DIBs were built from. TestDib both writes the block and predicts its pixels, so the
 * expected picture and the input come from the same formulas. Around each conversion the tests
 * compare counts of live GDI objects or global blocks, which shows whether the screen DC, the
 * block lock and the palette selection were given back, on success and on refusal alike. The
 * palette tests repeat this on a 256-colour display.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "../window_test.h"
#include "render/dib.h"

namespace {

// The casts wrap each channel to a byte, which keeps neighbouring entries far apart: entry 8 has
// red 296, stored as 40, green 741, stored as 229, and blue 624, stored as 112.
COLORREF entry_color(int i) {
    return RGB(static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 91 + 13), static_cast<BYTE>(i * 53 + 200));
}

// A small packed DIB in a global block, bottom-up, rows padded to 4 bytes. Indexed pixels
// cycle through the first `used` colours so that rows and columns differ.
struct TestDib {
    WORD bit_count;
    int width;
    int height;
    DWORD clr_used;

    // A zero clr_used stands for the full table of the depth, 256 entries at 8 bits. At 24 bits it
    // gives 0, so index_at would divide by zero there; color_at returns before reaching it.
    int table_entries() const { return clr_used ? static_cast<int>(clr_used) : bit_count <= 8 ? 1 << bit_count : 0; }
    int index_at(int x, int y) const { return (x + 3 * y) % table_entries(); }
    COLORREF color_at(int x, int y) const {
        if (bit_count == 24) return RGB(static_cast<BYTE>(x * 40), static_cast<BYTE>(y * 60), 100);
        return entry_color(index_at(x, y));
    }

    HGLOBAL make() const {
        // Rounds the row up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
        // = 3 units, so 12 bytes for 9 bytes of pixels.
        const int stride = (width * bit_count + 31) / 32 * 4;
        const std::size_t table_bytes = static_cast<std::size_t>(table_entries()) * sizeof(RGBQUAD);
        const std::size_t size = sizeof(BITMAPINFOHEADER) + table_bytes + static_cast<std::size_t>(stride * height);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
        auto* start = static_cast<BYTE*>(GlobalLock(block));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = bit_count;
        header.biCompression = BI_RGB;
        header.biClrUsed = clr_used;
        std::memcpy(start, &header, sizeof header);
        auto* table = reinterpret_cast<RGBQUAD*>(start + sizeof header);
        for (int i = 0; i < table_entries(); ++i) {
            const COLORREF c = entry_color(i);
            // RGBQUAD stores blue first, the reverse of the order in COLORREF and PALETTEENTRY.
            table[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        }
        BYTE* bits = start + sizeof header + table_bytes;
        for (int y = 0; y < height; ++y) {
            // Row y counts from the top as GetPixel does, while a positive biHeight stores the
            // bottom row first, so y = 0 lands in the last stride of the block.
            BYTE* row = bits + (height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                if (bit_count == 24) {
                    const COLORREF c = color_at(x, y);
                    row[x * 3] = GetBValue(c);
                    row[x * 3 + 1] = GetGValue(c);
                    row[x * 3 + 2] = GetRValue(c);
                } else {
                    const int per_byte = 8 / bit_count;
                    // The leftmost pixel takes the highest bits of its byte: at 4 bits, x = 0
                    // shifts by 4 and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
                    const int shift = 8 - bit_count * (x % per_byte + 1);
                    // ORing several pixels into one byte relies on the block having been allocated
                    // with GMEM_ZEROINIT.
                    row[x / per_byte] |= static_cast<BYTE>(index_at(x, y) << shift);
                }
            }
        }
        GlobalUnlock(block);
        return block;
    }
};

class DibToBitmapTest : public app_test::WindowTest {
protected:
    // The bitmap's size and every pixel, read back through a memory DC.
    void expect_bitmap_shows(HBITMAP bitmap, const TestDib& dib) {
        BITMAP info{};
        ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, dib.width);
        EXPECT_EQ(info.bmHeight, dib.height);
        HDC memory = CreateCompatibleDC(HDC{});
        HGDIOBJ old = SelectObject(memory, bitmap);
        for (int y = 0; y < dib.height; ++y) {
            for (int x = 0; x < dib.width; ++x) {
                EXPECT_EQ(GetPixel(memory, x, y), dib.color_at(x, y)) << "pixel " << x << "," << y;
            }
        }
        // The bitmap must leave the DC before the caller deletes it, since GDI does not delete a
        // bitmap that is still selected.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
};

TEST_F(DibToBitmapTest, ConvertsEachBitDepth) {
    const TestDib cases[] = {
        {1, 9, 3, 0}, {4, 5, 3, 0}, {4, 5, 2, 3}, {8, 4, 4, 0}, {8, 6, 2, 16}, {8, 3, 2, 200}, {24, 3, 3, 0},
    };
    for (const TestDib& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit_count << " bits, " << c.width << "x" << c.height << ", biClrUsed "
                                        << c.clr_used);
        // Both counts are taken before the conversion, so the bitmap count must return to its
        // start only after the DeleteObject below.
        const std::size_t dcs = win16::gdi::live_objects().dc;
        const std::size_t bitmaps = win16::gdi::live_objects().bitmap;
        HGLOBAL dib = c.make();
        HBITMAP bitmap = dib_to_bitmap(dib, HPALETTE{});
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(win16::gdi::live_objects().dc, dcs) << "the screen DC was released";
        expect_bitmap_shows(bitmap, c);
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_EQ(win16::gdi::live_objects().bitmap, bitmaps);
        // GlobalFree returns null on success and the handle itself on failure, so EXPECT_FALSE
        // means that the block was freed.
        EXPECT_FALSE(GlobalFree(dib)) << "the DIB block was left locked";
    }
}

TEST_F(DibToBitmapTest, NoBlockGivesNoBitmap) {
    const std::size_t dcs = win16::gdi::live_objects().dc;
    const std::size_t blocks = win16::live_global_blocks();
    EXPECT_FALSE(dib_to_bitmap(HGLOBAL{}, HPALETTE{}));

    // A handle that was valid once must be refused like a null one, without leaving a DC or a
    // block behind.
    HGLOBAL freed = TestDib{8, 2, 2, 0}.make();
    ASSERT_FALSE(GlobalFree(freed));
    EXPECT_FALSE(dib_to_bitmap(freed, HPALETTE{}));
    EXPECT_EQ(win16::gdi::live_objects().dc, dcs);
    EXPECT_EQ(win16::live_global_blocks(), blocks);
}

// A header whose size points the bits past the block: GDI refuses, and everything taken is
// given back.
TEST_F(DibToBitmapTest, RefusedDibReleasesTheScreenAndTheBlock) {
    HGLOBAL dib = TestDib{8, 4, 4, 0}.make();
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    // The real block has 40 + 1024 + 16 = 1080 bytes, so a header size of 65520 puts everything
    // after the header outside it.
    header->biSize = 0xFFF0;
    GlobalUnlock(dib);
    const std::size_t dcs = win16::gdi::live_objects().dc;
    EXPECT_FALSE(dib_to_bitmap(dib, HPALETTE{}));
    EXPECT_EQ(win16::gdi::live_objects().dc, dcs);
    EXPECT_FALSE(GlobalFree(dib));
}

// On a palette display the photo's own palette decides which colours the bitmap gets.
class PaletteDibToBitmapTest : public DibToBitmapTest {
protected:
    win16::display::Mode display_mode() const override { return {640, 480, win16::display::Depth::Colors256}; }

    HPALETTE make_palette(int entries) {
        // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
        std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(entries));
        auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(entries);
        for (int i = 0; i < entries; ++i) {
            const COLORREF c = entry_color(i);
            palette->palPalEntry[i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
        }
        return CreatePalette(palette);
    }
};

TEST_F(PaletteDibToBitmapTest, RealisesThePaletteForTheConversion) {
    // The 16 colours of the DIB and those of the palette both come from entry_color, so each pixel
    // can be expected exactly, with no nearest match.
    const TestDib photo{8, 6, 3, 16};
    HPALETTE palette = make_palette(16);
    ASSERT_TRUE(palette);
    const std::size_t dcs = win16::gdi::live_objects().dc;
    HGLOBAL dib = photo.make();
    HBITMAP bitmap = dib_to_bitmap(dib, palette);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(win16::gdi::live_objects().dc, dcs);
    expect_bitmap_shows(bitmap, photo);
    DeleteObject(bitmap);
    EXPECT_FALSE(GlobalFree(dib));
    EXPECT_TRUE(DeleteObject(palette)) << "the palette was left selected";
}

}  // namespace
