// The SSSE3 and AVX2 paths give the scalar path's pixels byte for byte: random DIBs of every
// depth onto every display through random palettes and colour tables, every ternary raster
// operation on every pixel format, and the nearest-colour tables behind true-colour photos
// on index displays. Each path is forced in turn; one the processor lacks is skipped.
#include <random>

#include "dib_builder.h"
#include "gdi/bitmap.h"
#include "gdi/color.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/pixel_kernels.h"
#include "gdi/raster_ops.h"
#include "gdi_fixture.h"

using namespace win16::gdi::testing;
using win16::display::Depth;
using win16::gdi::SimdPath;

namespace {

// Runs each test once for every path in the list at the end of the file. The selected path is
// shared by the whole process, so SetUp forces it and TearDown puts the best one back for later
// tests, also after a skip.
class SimdPaths : public ::testing::TestWithParam<SimdPath> {
protected:
    void SetUp() override {
        if (!win16::gdi::use_simd_path(GetParam())) GTEST_SKIP() << "the processor lacks this path";
    }
    void TearDown() override { win16::gdi::use_simd_path(win16::gdi::best_simd_path()); }

    // Runs `work` on the scalar path, then on the path under test.
    template <class Work>
    auto scalar_then_tested(Work&& work) {
        // `work` runs twice and must build the same input both times, so it has to seed its own
        // random generator and keep no state between runs. The tested path is still selected on
        // return.
        win16::gdi::use_simd_path(SimdPath::Scalar);
        auto scalar = work();
        win16::gdi::use_simd_path(GetParam());
        return std::make_pair(scalar, work());
    }
};

// Gives the test instances readable names. GoogleTest accepts only letters, digits and underscores
// here, and each name must be unique.
std::string path_name(const ::testing::TestParamInfo<SimdPath>& info) {
    switch (info.param) {
        case SimdPath::Scalar: return "Scalar";
        case SimdPath::Ssse3: return "Ssse3";
        case SimdPath::Avx2: return "Avx2";
    }
    return "Unknown";
}

// Keeps 24 bits, so the top byte is 0 and the value is a plain RGB colour; other top bytes would
// make it a palette reference.
COLORREF random_color(std::mt19937& random) { return static_cast<COLORREF>(random() & 0xFFFFFF); }

// `count` random colours, every fifth a repeat of an earlier one (ties must go to the first).
std::vector<COLORREF> random_colors(std::mt19937& random, std::size_t count) {
    std::vector<COLORREF> colors;
    for (std::size_t i = 0; i < count; ++i) {
        // The first repeat comes at index 4, so the remainder is never taken by zero and always
        // picks a colour already in the list.
        colors.push_back(i % 5 == 4 ? colors[random() % i] : random_color(random));
    }
    return colors;
}

// A DIB of random bytes (indexes past the table included) with a random colour table.
PackedDib random_dib(std::mt19937& random, int bits, int width, int height, bool top_down) {
    // A table holds from 1 to 2^bits colours, for example 1 to 16 at 4 bits, so pixel values can
    // point past its end. A 24-bit DIB has no table.
    const std::size_t colors = bits <= 8 ? 1 + random() % (std::size_t{1} << bits) : 0;
    // The black pixels passed in only give the DIB its size and row layout; the loop below
    // overwrites all its bytes, row padding included.
    PackedDib dib = make_dib(bits,
                             std::vector<std::vector<COLORREF>>(static_cast<std::size_t>(height),
                                                                std::vector<COLORREF>(static_cast<std::size_t>(width))),
                             random_colors(random, colors), top_down);
    for (std::uint8_t& byte : dib.bits) byte = static_cast<std::uint8_t>(random());
    return dib;
}

// Default256 has no setup of its own in ScreenDc: it stays on the default palette. The numeric
// value also goes into the seed and the failure message of the conversion test.
enum class Screen { TrueColor, Palette256, Default256, Vga16 };

// The screen DC as dib_to_bitmap leaves it: on 256 colours a photo's palette realised (a
// new palette object each time, so each path makes its own tables), on 16 colours a photo's
// colours loaded into the colour table.
class ScreenDc {
public:
    // The display is configured before the DC is opened, since the DC belongs to the display in
    // force. The random draws depend only on `screen`, so an equally seeded generator rebuilds the
    // same screen.
    ScreenDc(Screen screen, std::mt19937& random) {
        const Depth depth = screen == Screen::TrueColor ? Depth::TrueColor
                            : screen == Screen::Vga16   ? Depth::Colors16
                                                        : Depth::Colors256;
        use_display(640, 480, depth);
        dc_ = win16::gdi::open_screen_dc();
        if (screen == Screen::Palette256) {
            // 236 is as many entries as a foreground palette can take on the 256-colour display
            // next to the static colours.
            const LogicalPalette logical(random_colors(random, 236));
            palette_ = CreatePalette(logical.get());
            kept_ = SelectPalette(dc_, palette_, FALSE);
            // Selecting the palette alone does not place its colours; realising it gives its
            // entries their system indexes, which the conversions need.
            RealizePalette(dc_);
        }
        if (screen == Screen::Vga16) {
            for (WORD i = 0; i < 16; ++i) {
                // The request is a two-byte index followed directly by a four-byte colour. Copying
                // the parts into a byte array keeps padding from slipping in between.
                std::uint8_t request[6];
                const COLORREF color = random_color(random);
                std::memcpy(request, &i, 2);
                std::memcpy(request + 2, &color, 4);
                Escape(dc_, SETCOLORTABLE, 6, request, nullptr);
            }
        }
    }
    // The earlier palette goes back first, because a palette that is still selected cannot be
    // deleted. The DC has to stay open until then.
    ~ScreenDc() {
        if (palette_) {
            SelectPalette(dc_, kept_, FALSE);
            DeleteObject(palette_);
        }
        win16::gdi::close_screen_dc(dc_);
    }
    HDC dc() const { return dc_; }
    HPALETTE palette() const { return palette_; }

private:
    HDC dc_;
    HPALETTE palette_;
    HPALETTE kept_;
};

// Converts the DIB to a device bitmap on the current path and returns its raw pixel bytes, so that
// a comparison also sees index values and not just colours.
std::vector<std::uint8_t> converted_bytes(HDC dc, const PackedDib& dib) {
    DibBlock block(dib);
    HBITMAP bitmap = CreateDIBitmap(dc, block.header(), CBM_INIT, block.bits(), block.info(), DIB_RGB_COLORS);
    EXPECT_TRUE(bitmap);
    // The expectation above has already failed the test here; returning early only avoids reading
    // a bitmap that does not exist.
    if (!bitmap) return {};
    const auto& bytes = win16::gdi::bitmap_pixels(bitmap)->bytes;
    // `bytes` refers to the bitmap's own storage, so the copy is made before the bitmap is
    // deleted.
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    DeleteObject(bitmap);
    return copy;
}

// Widths around every kernel's block of pixels (8, 16, 32, 64) and a photo's.
constexpr int kWidths[] = {1, 2, 3, 5, 7, 8, 9, 11, 15, 16, 17, 21, 31, 32, 33, 47, 63, 64, 65, 66, 97, 130, 1621};

}  // namespace

TEST_P(SimdPaths, DibConversionsGiveTheScalarPixels) {
    for (const Screen screen : {Screen::TrueColor, Screen::Palette256, Screen::Default256, Screen::Vga16}) {
        for (const int bits : {1, 4, 8, 24}) {
            const auto run = [&] {
                // Seeding inside the lambda gives both runs the same palette, colour tables and
                // DIBs. The seed differs for every pair of depth and screen: 24 bits on Vga16
                // gives 24 * 7 + 3 = 171.
                std::mt19937 random(static_cast<unsigned>(bits * 7 + static_cast<int>(screen)));
                ScreenDc dc(screen, random);
                std::vector<std::vector<std::uint8_t>> results;
                for (const int width : kWidths) {
                    for (const bool top_down : {false, true}) {
                        results.push_back(converted_bytes(dc.dc(), random_dib(random, bits, width, 3, top_down)));
                    }
                }
                return results;
            };
            const auto [scalar, tested] = scalar_then_tested(run);
            ASSERT_EQ(scalar.size(), tested.size());
            for (std::size_t i = 0; i < scalar.size(); ++i) {
                // Each width adds two results, bottom-up and then top-down, so i / 2 finds the
                // width and an odd i means top-down: i = 5 is width 3, top-down.
                ASSERT_EQ(scalar[i], tested[i]) << "screen " << static_cast<int>(screen) << ", " << bits
                                                << " bits, width " << kWidths[i / 2] << (i % 2 ? " top-down" : "");
            }
        }
    }
}

// Independent of every kernel: each pixel of a true-colour photo on the 256-colour screen
// takes the realised entry nearest to its 15-bit bucket's colour, the first of equals.
TEST_P(SimdPaths, TrueColorOnto256ColorsTakesTheNearestEntryOfEachBucket) {
    std::mt19937 random(236);
    const ScreenDc dc(Screen::Palette256, random);
    // A top-down DIB keeps its rows in the same order as the bitmap, so row y of one can be
    // compared with row y of the other without flipping.
    const PackedDib dib = random_dib(random, 24, 301, 4, true);
    const std::vector<std::uint8_t> pixels = converted_bytes(dc.dc(), dib);
    const auto* palette = win16::gdi::find<win16::gdi::Palette>(dc.palette());
    // The system indexes read below mean something only once the palette has been realised.
    ASSERT_TRUE(palette && palette->realized);
    // DIB rows are padded to a multiple of four bytes: 301 * 3 = 903 bytes become 904. The
    // converted bitmap is read with 301 bytes a row, without padding.
    const std::size_t stride = (301 * 3 + 3) / 4 * 4;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 301; ++x) {
            const std::uint8_t* bgr = dib.bits.data() + stride * static_cast<std::size_t>(y) +
                                      3 * static_cast<std::size_t>(x);
            // A 24-bit DIB stores blue, green, red. Dropping three bits puts eight neighbouring
            // values in one bucket, so 64 to 71 all become 8, and the distance is measured from
            // the bucket's colour, not from the pixel's own.
            const win16::gdi::Rgb bucket{win16::gdi::expand5(bgr[2] >> 3), win16::gdi::expand5(bgr[1] >> 3),
                                         win16::gdi::expand5(bgr[0] >> 3)};
            std::size_t best = 0;
            for (std::size_t i = 1; i < palette->entries.size(); ++i) {
                const PALETTEENTRY& e = palette->entries[i];
                const PALETTEENTRY& b = palette->entries[best];
                // The strict comparison keeps the earlier entry when two are equally near. The
                // palette contains repeated colours, so this does happen.
                if (win16::gdi::color_distance(bucket, {e.peRed, e.peGreen, e.peBlue}) <
                    win16::gdi::color_distance(bucket, {b.peRed, b.peGreen, b.peBlue})) {
                    best = i;
                }
            }
            // `best` is a position in the logical palette, while the bitmap stores system palette
            // indexes, hence the translation.
            ASSERT_EQ(pixels[static_cast<std::size_t>(y) * 301 + static_cast<std::size_t>(x)],
                      palette->system_index[best])
                << "at " << x << ", " << y;
        }
    }
}

// Compares the kernels directly, without a DC or a bitmap. The scalar set is fetched by name and
// the other is whichever path SetUp forced, so the path need not be switched.
TEST_P(SimdPaths, NearestColourTablesGiveTheScalarTables) {
    std::mt19937 random(15);
    // From a single colour up to a full table of 256. Lists of five or more contain repeats, which
    // checks that ties are settled the same way.
    for (const std::size_t count : {1, 2, 3, 16, 20, 236, 256}) {
        std::vector<win16::gdi::Rgb> colors;
        for (const COLORREF c : random_colors(random, count)) colors.push_back(win16::gdi::rgb_of(c));
        std::vector<std::uint8_t> scalar(win16::gdi::kInverseColors);
        std::vector<std::uint8_t> tested(win16::gdi::kInverseColors);
        win16::gdi::scalar_kernels().nearest_colors(colors.data(), static_cast<int>(count), scalar.data());
        win16::gdi::pixel_kernels().nearest_colors(colors.data(), static_cast<int>(count), tested.data());
        ASSERT_EQ(scalar, tested) << count << " colours";
    }
}

namespace {

struct Format {
    const char* name;
    Depth display;
    bool mono;
};

// A memory DC holding a bitmap of random values of its format.
class RandomBitmap {
public:
    // Uses the display in force for its memory DC, so the caller configures the display to match
    // `format` first.
    RandomBitmap(const Format& format, int width, int height, std::mt19937& random) {
        dc_ = CreateCompatibleDC(HDC());
        bitmap_ = format.mono ? CreateBitmap(width, height, 1, 1, nullptr)
                              : CreateBitmap(width, height, 1, format.display == Depth::TrueColor ? 32 : 8, nullptr);
        if (format.display == Depth::Colors16 && !format.mono) bitmap_ = CreateBitmap(width, height, 4, 1, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        win16::gdi::PixelBuffer& p = pixels();
        // Random values are cut to the bits the format can hold, so reading a pixel back gives the
        // value that was put there.
        const std::uint32_t mask = win16::gdi::value_mask(p.format);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) p.put(x, y, static_cast<std::uint32_t>(random()) & mask);
        }
    }
    // The bitmap is taken out of the DC before either is deleted.
    ~RandomBitmap() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    // Hands out the live pixels, not a copy: a later BitBlt shows through the reference.
    win16::gdi::PixelBuffer& pixels() const { return *win16::gdi::bitmap_pixels(bitmap_); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace

// Against the per-pixel definition of a ternary operation, for all 256: the source the same
// format as the destination, or monochrome (0 bits the text colour, 1 bits the background).
TEST_P(SimdPaths, EveryRasterOperationOnEveryFormatMatchesItsDefinition) {
    const Format formats[] = {{"XRGB32", Depth::TrueColor, false},
                              {"256 colours", Depth::Colors256, false},
                              {"16 colours", Depth::Colors16, false},
                              {"monochrome", Depth::TrueColor, true}};
    std::mt19937 random(3);
    for (const Format& format : formats) {
        use_display(640, 480, format.display);
        for (const bool mono_source : {false, true}) {
            for (int rop3 = 0; rop3 < 256; ++rop3) {
                SCOPED_TRACE(::testing::Message() << format.name << (mono_source ? ", monochrome source" : "")
                                                  << ", operation 0x" << std::hex << rop3);
                // Widths from 45 to 84 leave blits of 42 to 81 pixels, so full vectors as well as
                // leftover pixels at the end of a row are covered.
                const int width = 45 + static_cast<int>(random() % 40);
                RandomBitmap dest(format, width, 2, random);
                // The source follows the display of the destination and differs at most in being
                // monochrome. With a monochrome destination both rounds use the same format.
                RandomBitmap source(mono_source ? Format{"", format.display, true} : format, width, 2, random);
                const COLORREF brush_color = random_color(random);
                // A solid brush makes the pattern one value for the whole blit, so the expected
                // result needs no brush position.
                const HBRUSH brush = CreateSolidBrush(brush_color);
                const HGDIOBJ held = SelectObject(dest.dc(), brush);
                SetTextColor(dest.dc(), random_color(random));
                SetBkColor(dest.dc(), random_color(random));
                const win16::gdi::Dc* dc = win16::gdi::find_dc(dest.dc());
                const win16::gdi::PixelFormat to = dest.pixels().format;
                // Brush, text and background colours are turned into the destination's own pixel
                // values through its DC, because the raster operation works on those values and
                // not on RGB colours.
                const std::uint32_t p = win16::gdi::device_value(dc, to, brush_color);
                const std::uint32_t zero = win16::gdi::device_value(dc, to, dc->text_color);
                const std::uint32_t one = win16::gdi::device_value(dc, to, dc->bk_color);
                // Taken before the blit, as the old destination is one of the three operands and
                // is overwritten in place.
                const win16::gdi::PixelBuffer before = dest.pixels();
                // Three pixels in from the left, so no row starts at a vector boundary.
                ASSERT_TRUE(BitBlt(dest.dc(), 3, 0, width - 3, 2, source.dc(), 0, 0, static_cast<DWORD>(rop3) << 16));
                const std::uint32_t mask = win16::gdi::value_mask(to);
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < width; ++x) {
                        std::uint32_t expected = before.get(x, y);
                        // The three columns left of the blit must keep their old values, which
                        // catches a kernel that writes ahead of its start.
                        if (x >= 3) {
                            std::uint32_t s = source.pixels().get(x - 3, y);
                            // A monochrome source is coloured only when the destination is not
                            // monochrome; between two monochrome bitmaps the bits are used as they
                            // are.
                            if (mono_source && !format.mono) s = s ? one : zero;
                            // Operations that invert can set bits above those of the format, so
                            // the result is masked before it is compared with a stored pixel.
                            expected = win16::gdi::apply_rop3(static_cast<std::uint8_t>(rop3), p, s, expected) & mask;
                        }
                        ASSERT_EQ(dest.pixels().get(x, y), expected) << "at " << x << ", " << y;
                    }
                }
                // The previous brush goes back into the DC so that this round's brush can be
                // deleted.
                SelectObject(dest.dc(), held);
                DeleteObject(brush);
            }
        }
    }
}

// Scalar is in the list too: the comparisons with the scalar path are then trivial, but the
// nearest-entry and raster operation tests check it against their own definitions.
INSTANTIATE_TEST_SUITE_P(Forced, SimdPaths, ::testing::Values(SimdPath::Scalar, SimdPath::Ssse3, SimdPath::Avx2),
                         path_name);
