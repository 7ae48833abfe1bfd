// Good photos in every mode: the DIB's layout, its colour table and palette block, and how
// close its pixels stay to the photo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "memory_limit.h"
#include "parallel_strips.h"
#include "photo_dir.h"
#include "test_photos.h"

namespace sorndec_test {
namespace {

struct ModeCase {
    const char* what;
    DWORD flags;
    WORD bit_count;
    DWORD max_colors;      // biClrUsed at most (0: no colour table)
    WORD palette_entries;  // palette block count at most
    // Against libjpeg's RGB decode: at least this many dB, or (negative) at least libjpeg's
    // own quantiser with -min_psnr colours reaches.
    double min_psnr;
};

using ExpandVariantsBase = PhotoDir;

class ExpandModes : public PhotoDir, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ExpandModes, DibLayoutPaletteAndPixels) {
    const ModeCase& c = GetParam();
    // Whether helpers run depends on the machine's load; pin it so every run checks the same
    // path (the next test shows the helpers give the same picture).
    sorndec::set_helper_policy(sorndec::HelperPolicy::Never);
    // An odd width makes every row need padding in every bit depth.
    const auto jpeg = encode_jpeg(synthetic_photo(157, 93));
    write("VMR001.IMJ", jpeg);
    const RgbImage reference = decode_reference(jpeg);

    const Expanded dib = expand("VMR001.IMJ", c.flags);
    sorndec::set_helper_policy(sorndec::HelperPolicy::WhenCoresAreSpare);
    ASSERT_GE(dib.result, 0) << c.what;

    EXPECT_EQ(dib.header.biSize, 40u);
    EXPECT_EQ(dib.header.biWidth, 157);
    EXPECT_EQ(dib.header.biHeight, 93);  // positive: bottom-up
    EXPECT_EQ(dib.header.biPlanes, 1);
    EXPECT_EQ(dib.header.biBitCount, c.bit_count);
    EXPECT_EQ(dib.header.biCompression, BI_RGB);
    EXPECT_LE(dib.header.biClrUsed, c.max_colors);
    if (c.max_colors > 0) {
        EXPECT_GT(dib.header.biClrUsed, 1u);
    }
    const std::size_t stride = ((157u * c.bit_count + 31) / 32) * 4;
    EXPECT_EQ(dib.header.biSizeImage, stride * 93);
    // Header, colour table and bits fill the block exactly.
    EXPECT_EQ(dib.block_size, 40 + 4 * dib.header.biClrUsed + stride * 93);

    EXPECT_EQ(dib.palette_version(), 0x300);
    EXPECT_GT(dib.palette_count(), 1);
    EXPECT_LE(dib.palette_count(), c.palette_entries);
    if (c.max_colors > 0) {
        // The palette block carries the colour table's colours, in its order.
        ASSERT_EQ(dib.palette_count(), dib.header.biClrUsed);
        for (std::size_t i = 0; i < dib.color_table.size(); ++i) {
            const std::uint8_t* entry = &dib.palette_block[4 + 4 * i];
            EXPECT_EQ(entry[0], dib.color_table[i].rgbRed) << i;
            EXPECT_EQ(entry[1], dib.color_table[i].rgbGreen) << i;
            EXPECT_EQ(entry[2], dib.color_table[i].rgbBlue) << i;
        }
        for (int y = 0; y < 93; ++y) {
            for (int x = 0; x < 157; ++x) ASSERT_LT(static_cast<DWORD>(dib.index(x, y)), dib.header.biClrUsed);
        }
    }
    const double quality = psnr(dib.rgb(), reference);
    if (c.min_psnr > 0) {
        EXPECT_GE(quality, c.min_psnr) << c.what;
    } else if (c.min_psnr < 0) {
        const double theirs = psnr(decode_quantized_reference(jpeg, static_cast<int>(-c.min_psnr)), reference);
        EXPECT_GE(quality, theirs) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ExpandModes,
    ::testing::Values(ModeCase{"true colour", 0x00000000, 24, 0, 256, 200},  // the same pixels as libjpeg
                      ModeCase{"236 photo colours, dithered", 0x01010002, 8, 236, 236, -236},
                      ModeCase{"236 photo colours, nearest", 0x01000002, 8, 236, 236, -236},
                      ModeCase{"colour cube, dithered", 0x00010002, 8, 236, 236, 20},
                      ModeCase{"16 photo colours, dithered", 0x01010003, 4, 16, 16, -16},
                      ModeCase{"16 VGA colours, nearest", 0x00000003, 4, 16, 16, 0},
                      ModeCase{"grays for any display", 0x01010004, 8, 16, 16, 0},
                      ModeCase{"every gray", 0x00000004, 8, 256, 256, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Flags" + std::to_string(info.param.flags); });

// Helper threads change how fast, never what: the DIB is the same byte for byte.
TEST_F(ExpandVariantsBase, HelperThreadsGiveTheSamePicture) {
    // A height short of a whole band of rows leaves rows for the end.
    write("SAME.IMJ", encode_jpeg(synthetic_photo(300, 263)));
    for (DWORD flags : {0x00000000u, 0x01010002u, 0x01010003u, 0x01010004u, 0x00010002u}) {
        sorndec::set_helper_policy(sorndec::HelperPolicy::Always);
        const Expanded with = expand("SAME.IMJ", flags);
        sorndec::set_helper_policy(sorndec::HelperPolicy::Never);
        const Expanded without = expand("SAME.IMJ", flags);
        sorndec::set_helper_policy(sorndec::HelperPolicy::WhenCoresAreSpare);
        ASSERT_GE(with.result, 0);
        EXPECT_EQ(with.bits, without.bits) << flags;
        EXPECT_EQ(with.palette_block, without.palette_block) << flags;
    }
}

using ExpandGray = PhotoDir;

// On a 16-colour VGA only palette entries 0-15 reach the colour table: the dithered gray
// photo must use nothing else and still keep the picture's tones.
TEST_F(ExpandGray, DitheredGrayUsesTheSixteenStepRampOnly) {
    const auto jpeg = encode_jpeg(synthetic_photo(120, 80));
    write("VMR002.IMJ", jpeg);
    const RgbImage gray = decode_reference(jpeg, true);
    const Expanded dib = expand("VMR002.IMJ", 0x01010004);
    ASSERT_GE(dib.result, 0);
    ASSERT_EQ(dib.palette_count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(dib.palette_block[4 + 4 * i], 17 * i);
        EXPECT_EQ(dib.palette_block[5 + 4 * i], 17 * i);
        EXPECT_EQ(dib.palette_block[6 + 4 * i], 17 * i);
    }
    // Dithering keeps local means: 8 x 8 block averages stay near the true gray.
    for (int by = 0; by + 8 <= 80; by += 8) {
        for (int bx = 0; bx + 8 <= 120; bx += 8) {
            double got = 0;
            double want = 0;
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    got += dib.pixel(x, y)[0];
                    want += gray.pixels[static_cast<std::size_t>(y) * 120 + x];
                }
            }
            EXPECT_NEAR(got / 64, want / 64, 6) << bx << "," << by;
        }
    }
}

TEST_F(ExpandGray, UndiheredGrayKeepsEveryLevel) {
    const auto jpeg = encode_jpeg(synthetic_photo(64, 48));
    write("VMR003.IMJ", jpeg);
    const RgbImage gray = decode_reference(jpeg, true);
    const Expanded dib = expand("VMR003.IMJ", SORNDEC_MODE_GRAY);
    ASSERT_GE(dib.result, 0);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(dib.index(x, y), gray.pixels[static_cast<std::size_t>(y) * 64 + x]);
    }
}

using ExpandVariants = PhotoDir;

// Progressive and one-channel files, and names given in another case, decode like the rest.
TEST_F(ExpandVariants, ProgressiveGrayAndCaseOfTheName) {
    const RgbImage photo = synthetic_photo(80, 60);
    write("PROG.IMJ", encode_jpeg(photo, {.quality = 85, .progressive = true}));
    write("GRAY.IMJ", encode_jpeg(photo, {.quality = 85, .gray = true}));
    for (const char* name : {"PROG.IMJ", "prog.imj", "GRAY.IMJ"}) {
        for (DWORD flags : {0x00000000u, 0x01010002u, 0x01010003u, 0x01010004u}) {
            const Expanded dib = expand(name, flags);
            EXPECT_GE(dib.result, 0) << name << " " << flags;
            EXPECT_EQ(dib.header.biWidth, 80) << name << " " << flags;
        }
    }
    // A gray photo in colour modes stays gray.
    const Expanded gray = expand("GRAY.IMJ", 0x01010003);
    ASSERT_GE(gray.result, 0);
    for (const RGBQUAD& q : gray.color_table) {
        EXPECT_NEAR(q.rgbRed, q.rgbGreen, 2);
        EXPECT_NEAR(q.rgbGreen, q.rgbBlue, 2);
    }
}

// A progressive photo whose decoded rows would not fit beside its DIB and coefficients is
// decoded twice from the coefficients instead: the same picture, byte for byte. The lower
// limits lie under what keeping the rows takes and over what decoding twice does; a
// quarter of them leaves too little for either.
TEST_F(ExpandVariants, DecodingTwiceInsteadOfKeepingRowsGivesTheSamePicture) {
    const RgbImage photo = synthetic_photo(300, 263);
    write("PROG.IMJ", encode_jpeg(photo, {.quality = 85, .progressive = true}));
    write("GRAYPROG.IMJ", encode_jpeg(photo, {.quality = 85, .progressive = true, .gray = true}));
    const struct {
        const char* name;
        std::size_t limit;
    } cases[] = {{"PROG.IMJ", 560 * 1024}, {"GRAYPROG.IMJ", 360 * 1024}};
    for (const auto& c : cases) {
        for (DWORD flags : {0x01010002u, 0x01000003u, 0x00010002u}) {
            const Expanded kept = expand(c.name, flags);
            sorndec::set_memory_limit(c.limit);
            const Expanded twice = expand(c.name, flags);
            sorndec::set_memory_limit(c.limit / 4);
            const Expanded refused = expand(c.name, flags);
            sorndec::set_memory_limit(0);
            ASSERT_GE(kept.result, 0) << c.name << " " << flags;
            EXPECT_EQ(twice.result, SORNDEC_OK) << c.name << " " << flags;
            EXPECT_EQ(twice.bits, kept.bits) << c.name << " " << flags;
            EXPECT_EQ(twice.palette_block, kept.palette_block) << c.name << " " << flags;
            EXPECT_EQ(refused.result, SORNDEC_ERR_TOO_LARGE) << c.name << " " << flags;
        }
    }
}

// Adobe CMYK holds inverted inks: with K full, C, M and Y are the picture's R, G and B.
TEST_F(ExpandVariants, AdobeCmykComesOutAsItsPicture) {
    const RgbImage photo = synthetic_photo(120, 80);
    write("CMYK.IMJ", encode_jpeg(photo, {.quality = 95, .cmyk = true}));
    for (DWORD flags : {0x00000000u, 0x01010002u, 0x01010003u, 0x01010004u}) {
        const Expanded dib = expand("CMYK.IMJ", flags);
        ASSERT_EQ(dib.result, SORNDEC_OK) << flags;
        if (flags == 0) {
            EXPECT_GE(psnr(dib.rgb(), photo), 30);
        }
    }
}

// A photo of few flat colours gets exactly those colours back in 16-colour mode.
TEST_F(ExpandVariants, FewColoursComeBackExactly) {
    RgbImage flat{64, 64, std::vector<std::uint8_t>(64 * 64 * 3)};
    const std::uint8_t colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const auto* c = colours[(y / 32) * 2 + x / 32];
            std::copy(c, c + 3, &flat.pixels[(static_cast<std::size_t>(y) * 64 + x) * 3]);
        }
    }
    // Full-resolution chroma and top quality keep the flat areas flat after JPEG.
    write("FLAT.IMJ", encode_jpeg(flat, {.quality = 100}));
    const Expanded dib = expand("FLAT.IMJ", 0x01010003);
    ASSERT_GE(dib.result, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (std::abs(x - 32) < 8 || std::abs(y - 32) < 8) continue;  // JPEG blurs the edges
            const auto got = dib.pixel(x, y);
            const auto* want = colours[(y / 32) * 2 + x / 32];
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(got[k], want[k], 4) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace sorndec_test
