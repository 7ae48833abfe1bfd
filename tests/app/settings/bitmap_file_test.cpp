// write_huge's pieces and write_bmp's file: header fields, body and the failures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "../window_test.h"
#include "settings/bitmap_file.h"

namespace {

// Checks how write_huge cuts a large buffer into pieces and how write_bmp puts a file header in
// front of a DIB block. recording_writer takes the place of the real write: it notes the offset
// and length of each piece and can report one of them as short. It works on the three globals
// below, so a test that uses it sets data_start and clears the pieces first. The other write_bmp
// tests write files under the fixture's root, and the successful ones are read back.
struct Piece {
    std::size_t offset;  // from the data's start
    UINT count;
};

// Must point to the buffer given to write_huge, or the offsets mean nothing. The write_bmp
// failures set it to null because they look only at the number of pieces.
const BYTE* data_start = nullptr;
std::vector<Piece> pieces;
int short_at = -1;  // the piece (0 first) that comes up one byte short; -1: none

UINT recording_writer(HFILE, const void* data, UINT count) {
    // Taken before the piece is added, so the first piece has index 0 and short_at = 1 cuts the
    // second.
    const int index = static_cast<int>(pieces.size());
    pieces.push_back({static_cast<std::size_t>(static_cast<const BYTE*>(data) - data_start), count});
    return index == short_at ? static_cast<UINT>(count - 1) : count;
}

class WriteHugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        pieces.clear();
        short_at = -1;
    }
};

TEST_F(WriteHugeTest, WritesPiecesOf32767WhileMoreRemainThenTheRest) {
    const struct {
        DWORD count;
        // The expected pieces in order: 200000 is 6 x 32767 = 196602 and a rest of 3398. An exact
        // multiple such as 65534 ends without an empty piece.
        std::vector<UINT> counts;
    } cases[] = {
        {1, {1}},
        {32767, {32767}},
        {32768, {32767, 1}},
        {65534, {32767, 32767}},
        {65535, {32767, 32767, 1}},
        {200000, {32767, 32767, 32767, 32767, 32767, 32767, 3398}},
    };
    std::vector<BYTE> data(200000);
    data_start = data.data();
    for (const auto& c : cases) {
        pieces.clear();
        // The handle is a dummy; recording_writer ignores it.
        EXPECT_EQ(write_huge(HFILE{5}, data.data(), c.count, recording_writer), c.count) << c.count;
        ASSERT_EQ(pieces.size(), c.counts.size()) << c.count;
        std::size_t offset = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].count, c.counts[i]) << c.count << " piece " << i;
            EXPECT_EQ(pieces[i].offset, offset) << "the position moves on linearly";
            offset += pieces[i].count;
        }
    }
}

TEST_F(WriteHugeTest, APieceThatFallsShortStopsTheWriteWithZero) {
    std::vector<BYTE> data(70000);
    data_start = data.data();
    // 70000 bytes make three pieces, 32767, 32767 and 4466, so the short one is the first, the
    // middle and the last in turn.
    for (int fails : {0, 1, 2}) {
        pieces.clear();
        short_at = fails;
        EXPECT_EQ(write_huge(HFILE{5}, data.data(), 70000, recording_writer), 0u) << fails;
        EXPECT_EQ(pieces.size(), static_cast<std::size_t>(fails + 1)) << "nothing more is written after a short piece";
    }
}

// A DIB block as the decoder hands it back: header, colour table, bits, and perhaps more.
HGLOBAL dib_block(WORD bits, DWORD clr_used, DWORD table_bytes, DWORD extra) {
    // The 64 bytes for the bits are enough for 4 x 4 pixels at each depth used here; 24 bits need
    // 4 rows of 12, or 48.
    const DWORD size = 40 + table_bytes + 16 * 4 + extra;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    // As 13 is odd, 256 bytes in a row all differ, so a body written a few bytes off would fail
    // the comparison. The header then replaces the first 40 bytes.
    for (DWORD i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 13);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 4;
    header.biHeight = 4;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biClrUsed = clr_used;
    std::memcpy(bytes, &header, sizeof header);
    GlobalUnlock(block);
    return block;
}

class WriteBmpTest : public app_test::WindowTest {
protected:
    // A file that cannot be opened gives an empty vector, which the size check then reports.
    std::vector<BYTE> file(const char* name) const {
        std::ifstream in(root / "windows" / name, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    static DWORD dword_at(const std::vector<BYTE>& bytes, std::size_t at) {
        DWORD value;
        // Copied because the fields at offsets 2, 6 and 10 are not aligned for a DWORD.
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
};

TEST_F(WriteBmpTest, TheFileIsTheHeaderAndTheWholeBlock) {
    const struct {
        WORD bits;
        // off_bits is 14 + 40 + table_bytes. With clr_used 0 the table is full, so 8 bits give 256
        // x 4 = 1024 and 1078; 236 used colours give 944 and 998.
        DWORD clr_used, table_bytes, extra, off_bits;
    } cases[] = {
        {8, 0, 1024, 0, 1078},
        {24, 0, 0, 0, 54},
        {8, 236, 944, 0, 998},
        {4, 0, 64, 100, 118},  // a block larger than its bitmap: the extra bytes go too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off_bits);
        const HGLOBAL dib = dib_block(c.bits, c.clr_used, c.table_bytes, c.extra);
        ASSERT_EQ(write_bmp("C:\\WINDOWS\\TEST.BMP", dib), 1);
        const std::vector<BYTE> bytes = file("TEST.BMP");
        ASSERT_EQ(bytes.size(), 14 + GlobalSize(dib));
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(dword_at(bytes, 2), bytes.size()) << "bfSize is the file's length";
        EXPECT_EQ(dword_at(bytes, 6), 0u) << "both reserved words";
        EXPECT_EQ(dword_at(bytes, 10), c.off_bits);
        const auto* block = static_cast<const BYTE*>(GlobalLock(dib));
        EXPECT_EQ(std::memcmp(bytes.data() + 14, block, GlobalSize(dib)), 0);
        GlobalUnlock(dib);
        GlobalFree(dib);
    }
    // The test frees each DIB itself, so write_bmp must neither free the block nor leave one of
    // its own behind.
    EXPECT_EQ(win16::live_global_blocks(), 0u);
}

TEST_F(WriteBmpTest, FailuresGiveZero) {
    EXPECT_EQ(write_bmp("C:\\WINDOWS\\NONE.BMP", HGLOBAL{}), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "windows" / "NONE.BMP")) << "no DIB: no file";

    const HGLOBAL dib = dib_block(24, 0, 0, 0);
    EXPECT_EQ(write_bmp("C:\\NOWHERE\\X.BMP", dib), 0);
    // A directory holds the name, so no file can be opened under it.
    std::filesystem::create_directory(root / "windows" / "DIR.BMP");
    EXPECT_EQ(write_bmp("C:\\WINDOWS\\DIR.BMP", dib), 0);

    pieces.clear();
    data_start = nullptr;
    short_at = 0;  // the file header comes up short
    EXPECT_EQ(write_bmp("C:\\WINDOWS\\SHORT.BMP", dib, recording_writer), 0);
    EXPECT_EQ(pieces.size(), 1u);
    pieces.clear();
    // Piece 0 is the file header and piece 1 the body, which at 104 bytes fits in a single piece.
    short_at = 1;  // the body
    EXPECT_EQ(write_bmp("C:\\WINDOWS\\SHORT.BMP", dib, recording_writer), 0);
    EXPECT_EQ(pieces.size(), 2u);

    // A block too small for a header describes no bitmap.
    const HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE, 20);
    EXPECT_EQ(write_bmp("C:\\WINDOWS\\TINY.BMP", tiny), 0);
    GlobalFree(tiny);
    GlobalFree(dib);
    EXPECT_EQ(win16::live_global_blocks(), 0u);
}

}  // namespace
