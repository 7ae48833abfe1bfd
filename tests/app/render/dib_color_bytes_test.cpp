/*
 * Checks the size in bytes that dib_color_bytes gives for a DIB's colour table, from the bit depth
 * alone or from biClrUsed when that is not zero.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "render/dib.h"

namespace {

TEST(DibColorBytesTest, CountsTheColourTable) {
    const struct {
        WORD bit_count;
        DWORD clr_used;
        // The result is a WORD, so the product wraps: 0x4001 entries times 4 bytes is 0x10004,
        // which leaves 4.
        WORD bytes;
    } cases[] = {
        {1, 0, 8},
        {4, 0, 64},
        {8, 0, 1024},
        {24, 0, 0},
        {16, 0, 0},
        {32, 0, 0},
        {2, 0, 0},
        {0, 0, 0},
        {8, 16, 64},
        {8, 256, 1024},
        {4, 3, 12},
        {24, 256, 1024},
        {1, 1, 4},
        // Only the low 16 bits count, multiplied in 16 bits.
        {8, 0x00010010, 64},
        {8, 0x00004000, 0},
        {8, 0x00004001, 4},
        {8, 0xFFFF0000, 0},
    };
    for (const auto& c : cases) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biBitCount = c.bit_count;
        header.biClrUsed = c.clr_used;
        EXPECT_EQ(dib_color_bytes(&header), c.bytes) << c.bit_count << " bits, biClrUsed " << c.clr_used;
    }
}

}  // namespace
