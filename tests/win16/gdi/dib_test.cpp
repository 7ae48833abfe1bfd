/*
 * Builds small DIBs, turns them into bitmaps with CreateDIBitmap or its bounded form, and reads
 * the pixels back with GetPixel to compare them with the source image. Each test picks its display
 * with use_display before it creates anything. The refusal tests start from a good DIB and damage
 * it, expecting a null bitmap. The count from live_objects shows whether a bitmap was left behind,
 * so bitmaps that were made have to be deleted within the test.
 */
#include "dib_builder.h"
#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Colours every display shows exactly (VGA colours and static colours alike).
const std::vector<std::vector<COLORREF>> kImage = {{kRed, kGreen, kBlue, kWhite, kRed},
                                                   {kWhite, kBlue, kGreen, kRed, kBlack}};
// A colour's position is its index in the DIBs: kBlack is 0 and kWhite is 4.
const std::vector<COLORREF> kTable = {kBlack, kRed, kGreen, kBlue, kWhite};

// Replaces each colour by its position in kTable, so the first row of kImage becomes 1, 2, 3, 4,
// 1. A colour missing from the table would come out as 5, one past the last entry.
std::vector<std::vector<COLORREF>> as_indexes(const std::vector<std::vector<COLORREF>>& image) {
    std::vector<std::vector<COLORREF>> out = image;
    for (auto& row : out) {
        for (auto& c : row) c = static_cast<COLORREF>(std::find(kTable.begin(), kTable.end(), c) - kTable.begin());
    }
    return out;
}

// Reads the bitmap back through a memory DC.
std::vector<std::vector<COLORREF>> read_back(HBITMAP bitmap, int width, int height) {
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<std::vector<COLORREF>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)].push_back(GetPixel(dc, x, y));
    }
    // The bitmap has to leave the DC before the DC goes, so that the caller can delete it
    // afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows;
}

struct DisplayCase {
    const char* name;
    Depth depth;
};

}  // namespace

// Runs 3 displays, 4 depths and 2 row orders, 24 passes in all, and expects the same image back
// from each one.
TEST(Dib, EveryDepthOnEveryDisplay) {
    const DisplayCase displays[] = {
        {"true colour", Depth::TrueColor}, {"256", Depth::Colors256}, {"16", Depth::Colors16}};
    for (const DisplayCase& display : displays) {
        for (int bits : {1, 4, 8, 24}) {
            for (bool top_down : {false, true}) {
                SCOPED_TRACE(::testing::Message() << display.name << " bits " << bits << " top-down " << top_down);
                use_display(640, 480, display.depth);
                // One bit a pixel: black and white only.
                std::vector<std::vector<COLORREF>> image = kImage;
                std::vector<COLORREF> table = kTable;
                if (bits == 1) {
                    // The first row has indexes 0, 1, 1, 0, 1, which make_dib packs from the top
                    // bit down into 0x68.
                    image = {{kBlack, kWhite, kWhite, kBlack, kWhite}, {kWhite, kBlack, kBlack, kBlack, kWhite}};
                    table = {kBlack, kWhite};
                }
                std::vector<std::vector<COLORREF>> values = image;
                // At 24 bits the values remain colours. The search uses the local table because
                // as_indexes knows only kTable, where white is 4; make_dib keeps just the lowest
                // bit at depth 1, so white would turn black.
                if (bits <= 8) {
                    for (auto& row : values) {
                        for (auto& c : row)
                            c = static_cast<COLORREF>(std::find(table.begin(), table.end(), c) - table.begin());
                    }
                }
                const PackedDib dib = make_dib(bits, values, table, top_down);
                DibBlock block(dib);
                HDC screen = win16::gdi::open_screen_dc();
                HBITMAP bitmap = CreateDIBitmap(screen, block.header(), CBM_INIT, block.bits(), block.info(),
                                                DIB_RGB_COLORS);
                // Closed before the assertion, which leaves the test on failure and would
                // otherwise leave the DC open.
                win16::gdi::close_screen_dc(screen);
                ASSERT_TRUE(bitmap);
                BITMAP info{};
                GetObject(bitmap, sizeof info, &info);
                EXPECT_EQ(info.bmWidth, 5);
                EXPECT_EQ(info.bmHeight, 2);
                // Compared with the colours, not with `values`, and top row first for both row
                // orders.
                EXPECT_EQ(read_back(bitmap, 5, 2), image);
                EXPECT_TRUE(DeleteObject(bitmap));
                // Checked in each pass, so a leaked bitmap is reported under the depth and display
                // that caused it.
                EXPECT_EQ(win16::gdi::live_objects().bitmap, 0u);
            }
        }
    }
}

TEST(Dib, WithoutInitTheBitmapIsBlackAndSized) {
    use_display(640, 480, Depth::TrueColor);
    const PackedDib dib = make_dib(24, kImage, {});
    HDC screen = win16::gdi::open_screen_dc();
    // Without CBM_INIT only the header counts, so the bits and the colour information may be null.
    HBITMAP bitmap = CreateDIBitmap(screen, &dib.header, 0, nullptr, nullptr, DIB_RGB_COLORS);
    win16::gdi::close_screen_dc(screen);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(read_back(bitmap, 5, 2), (std::vector<std::vector<COLORREF>>(2, std::vector<COLORREF>(5, kBlack))));
    DeleteObject(bitmap);
}

// Each case changes one thing in an 8-bit DIB that is otherwise well formed, so a wrongly accepted
// one points to a single check.
TEST(Dib, MalformedOrOverlongIsRefused) {
    use_display(640, 480, Depth::TrueColor);
    struct Case {
        const char* name;
        void (*spoil)(PackedDib&);
        std::size_t cut;  // bytes the block lacks at its end
    };
    // The unspoiled block has 76 bytes: 40 of header, 20 for five colours and 16 for two rows of
    // 8. A claimed third row would need 84.
    const Case cases[] = {
        {"bits one byte short", [](PackedDib&) {}, 1},
        {"header claims more rows", [](PackedDib& d) { d.header.biHeight = 3; }, 0},
        {"header claims more colours than the depth has", [](PackedDib& d) { d.header.biClrUsed = 300; }, 0},
        {"header longer than the block", [](PackedDib& d) { d.header.biSize = 0x7FFFFFFF; }, 0},
        {"header too short", [](PackedDib& d) { d.header.biSize = 12; }, 0},
        {"width too large", [](PackedDib& d) { d.header.biWidth = 100000; }, 0},
        {"negative width", [](PackedDib& d) { d.header.biWidth = -5; }, 0},
        {"no rows", [](PackedDib& d) { d.header.biHeight = 0; }, 0},
        {"16 bits a pixel", [](PackedDib& d) { d.header.biBitCount = 16; }, 0},
        {"run-length compressed", [](PackedDib& d) { d.header.biCompression = 1; }, 0},
        {"two planes", [](PackedDib& d) { d.header.biPlanes = 2; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDib dib = make_dib(8, as_indexes(kImage), kTable);
        // Spoiling comes before packing so that the block carries the bad header. The vectors are
        // untouched, so the block keeps its true size.
        c.spoil(dib);
        DibBlock block(dib, c.cut);
        HDC screen = win16::gdi::open_screen_dc();
        // The bits pointer follows the spoiled header too: 300 claimed colours put it 1240 bytes
        // into a block of 76.
        EXPECT_FALSE(CreateDIBitmap(screen, block.header(), CBM_INIT, block.bits(), block.info(), DIB_RGB_COLORS));
        win16::gdi::close_screen_dc(screen);
    }
    // A 24-bit DIB may carry a colour table; one that claims far more entries than the block
    // holds puts the program's bits pointer past the block's end.
    {
        PackedDib dib = make_dib(24, kImage, {});
        // The block has 72 bytes, while this count puts the bits 4,000,040 bytes from its start.
        dib.header.biClrUsed = 1000000;
        DibBlock block(dib);
        EXPECT_FALSE(CreateDIBitmap(HDC(), block.header(), CBM_INIT, block.bits(), block.info(), DIB_RGB_COLORS));
    }
    // A header alone in a block too small for it.
    HGLOBAL tiny = GlobalAlloc(GMEM_ZEROINIT, 20);
    // The block was requested with 20 bytes, half of a BITMAPINFOHEADER, so the test passes the
    // pointer on and reads no field through it.
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(tiny));
    EXPECT_FALSE(CreateDIBitmap(HDC(), header, 0, nullptr, nullptr, DIB_RGB_COLORS));
    GlobalUnlock(tiny);
    GlobalFree(tiny);
    // None of the refused calls may leave a bitmap behind.
    EXPECT_EQ(win16::gdi::live_objects().bitmap, 0u);
}

// Here the caller states the sizes, so ordinary vectors serve in place of global blocks, and the
// bits need not follow the colours in memory.
TEST(Dib, BoundedEntryTakesTheGivenSizes) {
    use_display(640, 480, Depth::TrueColor);
    const PackedDib dib = make_dib(8, as_indexes(kImage), kTable);
    const std::size_t table_bytes = dib.colors.size() * sizeof(RGBQUAD);
    std::vector<std::uint8_t> info(sizeof dib.header + table_bytes);
    std::memcpy(info.data(), &dib.header, sizeof dib.header);
    std::memcpy(info.data() + sizeof dib.header, dib.colors.data(), table_bytes);

    // The header argument keeps its full size in each call; only the sizes given for the colour
    // information and the bits vary.
    const auto create = [&](std::size_t info_bytes, std::size_t bits_bytes) {
        return win16::gdi::create_dib_bitmap_bounded(HDC(), info.data(), info.size(), CBM_INIT, dib.bits.data(),
                                                     bits_bytes, info.data(), info_bytes, DIB_RGB_COLORS);
    };
    EXPECT_FALSE(create(info.size() - 1, dib.bits.size()));  // last colour cut off
    // One byte less than the 16 that two padded rows take.
    EXPECT_FALSE(create(info.size(), dib.bits.size() - 1));
    HBITMAP bitmap = create(info.size(), dib.bits.size());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(read_back(bitmap, 5, 2), kImage);
    DeleteObject(bitmap);
}

// A new memory DC holds a monochrome bitmap until another is selected, and CreateDIBitmap makes
// its result compatible with the DC it is given, even from a 24-bit DIB on a true colour display.
TEST(Dib, MemoryDcWithItsFirstBitmapMakesMonochrome) {
    use_display(640, 480, Depth::TrueColor);
    const PackedDib dib = make_dib(24, kImage, {});
    DibBlock block(dib);
    HDC memory = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateDIBitmap(memory, block.header(), CBM_INIT, block.bits(), block.info(), DIB_RGB_COLORS);
    // The new bitmap was never selected into this DC, so it outlives it.
    DeleteDC(memory);
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    // Brighter colours become white, darker black.
    const auto rows = read_back(bitmap, 5, 2);
    // Only the two extremes are checked, white at the end of the top row's first four pixels and
    // black in the bottom right corner; the colours between them are left open.
    EXPECT_EQ(rows[0][3], kWhite);
    EXPECT_EQ(rows[1][4], kBlack);
    DeleteObject(bitmap);
}
