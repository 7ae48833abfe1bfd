// The imj tool as users run it: names it gives, how it turns and scales photos, its errors.
#include <set>

#include "imj_fixture.h"
#include "photo_names.h"

namespace {

using imj_test::ImjTool;
using imj_test::ToolRun;
using sorndec_test::RgbImage;

RgbImage halves(int width, int height) {  // red left half, blue right half
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = x < width / 2 ? 220 : 20;
            p[2] = x < width / 2 ? 20 : 220;
        }
    }
    return image;
}

bool reddish(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return p[0] > 150 && p[2] < 100;
}

TEST_F(ImjTool, NumberedPhotosTakeTheFirstFreeNumber) {
    const auto a = write_jpeg("a.jpg", sorndec_test::synthetic_photo(64, 48));
    ASSERT_EQ(imj("add --again --dir " + photos.string() + " " + a.string() + " " + a.string()).exit_code, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"VMR001.IMJ", "VMR002.IMJ"}));
    // A gap is filled first; a number used under another prefix counts as taken.
    std::filesystem::remove(photos / "VMR001.IMJ");
    std::ofstream(photos / "ABC003.IMJ") << "x";
    ASSERT_EQ(imj("add --again --dir " + photos.string() + " " + a.string() + " " + a.string()).exit_code, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"ABC003.IMJ", "VMR001.IMJ", "VMR002.IMJ", "VMR004.IMJ"}));
    const ToolRun list = imj("list " + photos.string());
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_NE(list.out.find("VMR004.IMJ    Photo - 004  64x48"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("ABC003.IMJ    Photo - 003  not a JPEG photo"), std::string::npos) << list.out;
}

TEST_F(ImjTool, MonthPhotosCarryYearAndMonthAndStayDistinct) {
    const auto a = write_jpeg("a.jpg", sorndec_test::synthetic_photo(64, 48));
    const std::string add = "add --again --dir " + photos.string() + " ";
    ASSERT_EQ(imj(add + "--month 2026-12 " + a.string()).exit_code, 0);
    ASSERT_EQ(imj(add + "--month 2026-12 " + a.string()).exit_code, 0);
    ASSERT_EQ(imj(add + "--month 2027-01 " + a.string()).exit_code, 0);
    ASSERT_EQ(imj(add + a.string()).exit_code, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"VMR001.IMJ", "VMRA2612.IMJ", "VMRA2701.IMJ", "VMRB2612.IMJ"}));
    // The last four characters of the base name are YYMM; characters 3-5 differ for each.
    std::set<std::string> numbers;
    for (const std::string& name : names()) {
        EXPECT_TRUE(imj::is_8_3_name(name)) << name;
        numbers.insert(name.substr(3, 3));
    }
    EXPECT_EQ(numbers.size(), 4u);
    const ToolRun list = imj("list " + photos.string());
    EXPECT_NE(list.out.find("VMRB2612.IMJ  Photo - B26  64x48  photo of the month: December 2026"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("VMRA2701.IMJ  Photo - A27  64x48  photo of the month: January 2027"), std::string::npos)
        << list.out;
}

TEST_F(ImjTool, ExifOrientationTurnsThePhotoUpright) {
    struct Case {
        int orientation;
        int width;
        int height;
        int red_x;  // a point that must be red in the upright photo
        int red_y;
        int blue_x;
        int blue_y;
    };
    // Stored: 80 x 40, red left half. Upright after the turn the tag asks for:
    const Case cases[] = {
        {1, 80, 40, 10, 20, 70, 20},  // as stored
        {3, 80, 40, 70, 20, 10, 20},  // turned half round: red on the right
        {6, 40, 80, 20, 10, 20, 70},  // turned right: red on top
        {8, 40, 80, 20, 70, 20, 10},  // turned left: red at the bottom
        {2, 80, 40, 70, 20, 10, 20},  // mirrored
    };
    for (const Case& c : cases) {
        const auto file = write_jpeg("o.jpg", halves(80, 40), c.orientation);
        const std::string name = "O" + std::to_string(c.orientation) + ".IMJ";
        ASSERT_EQ(imj("add --dir " + photos.string() + " --name " + name + " " + file.string()).exit_code, 0);
        const RgbImage out = decoded(name);
        EXPECT_EQ(out.width, c.width) << c.orientation;
        EXPECT_EQ(out.height, c.height) << c.orientation;
        EXPECT_TRUE(reddish(out, c.red_x, c.red_y)) << c.orientation;
        EXPECT_FALSE(reddish(out, c.blue_x, c.blue_y)) << c.orientation;
    }
}

TEST_F(ImjTool, ScalesDownToFitKeepingShapeAndLight) {
    const std::string add = "add --dir " + photos.string() + " ";
    ASSERT_EQ(imj(add + "--size 200x200 " + write_jpeg("big.jpg", sorndec_test::synthetic_photo(400, 300)).string())
                  .exit_code,
              0);
    ASSERT_EQ(imj(add + write_jpeg("small.jpg", sorndec_test::synthetic_photo(100, 50)).string()).exit_code, 0);
    RgbImage out = decoded("VMR001.IMJ");
    EXPECT_EQ(out.width, 200);
    EXPECT_EQ(out.height, 150);
    out = decoded("VMR002.IMJ");  // smaller than 1920 x 1080: left as it is
    EXPECT_EQ(out.width, 100);
    EXPECT_EQ(out.height, 50);

    // Black and white pixel stripes halved: half the light is sRGB 188, not the 128 that
    // averaging the stored values would give. PNG keeps the stripes exact.
    RgbImage stripes{64, 64, std::vector<std::uint8_t>(64 * 64 * 3)};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::fill_n(&stripes.pixels[(static_cast<std::size_t>(y) * 64 + x) * 3], 3, x % 2 == 0 ? 0 : 255);
        }
    }
    ASSERT_EQ(imj(add + "--size 32x32 " + write_png("stripes.png", stripes).string()).exit_code, 0);
    out = decoded("VMR003.IMJ");
    ASSERT_EQ(out.width, 32);
    for (int i : {0, 100, 500, 1023}) EXPECT_NEAR(out.pixels[static_cast<std::size_t>(i) * 3], 188, 4) << i;
}

// A PNG written with libpng's row interface, so that nothing but what is asked for is in
// it: samples of `bit_depth` bits, RGB or RGBA, interlaced or not, no colour chunk.
std::filesystem::path write_raw_png(const std::filesystem::path& path, int width, int height, int bit_depth, bool alpha,
                                    bool interlaced, const std::vector<std::uint16_t>& samples) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bit_depth,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    const std::size_t sample_bytes = bit_depth / 8;
    std::vector<std::uint8_t> bytes(samples.size() * sample_bytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (sample_bytes == 2) {
            bytes[2 * i] = static_cast<std::uint8_t>(samples[i] >> 8);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(samples[i]);
        } else {
            bytes[i] = static_cast<std::uint8_t>(samples[i]);
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = bytes.data() +
                                            static_cast<std::size_t>(y) * width * channels * sample_bytes;
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// PNG samples come out as viewers show them: 16-bit ones without gAMA or sRGB as sRGB
// values, not linear light; every row of an interlaced 16-bit file in its place; and
// transparent parts mixed with the white beneath them as stored values.
TEST_F(ImjTool, PngSamplesComeOutAsViewersShowThem) {
    constexpr int kSize = 16;
    struct Case {
        const char* what;
        int bit_depth;
        bool alpha;
        bool interlaced;
        std::uint16_t top[4];     // R, G, B, A of the upper half
        std::uint16_t bottom[4];  // and of the lower half
        int want_top[3];
        int want_bottom[3];
    };
    const Case cases[] = {
        {"16-bit, no gAMA",
         16,
         false,
         false,
         {0x8080, 0x4040, 0xC0C0, 0},
         {0x2020, 0xE0E0, 0x1010, 0},
         {128, 64, 192},
         {32, 224, 16}},
        {"interlaced 16-bit",
         16,
         false,
         true,
         {0x8080, 0x4040, 0xC0C0, 0},
         {0x2020, 0xE0E0, 0x1010, 0},
         {128, 64, 192},
         {32, 224, 16}},
        // Half transparent red over white: (255, 127, 127) when mixed as stored values,
        // (255, 188, 188) when mixed in linear light.
        {"8-bit RGBA", 8, true, false, {255, 0, 0, 128}, {0, 0, 255, 255}, {255, 127, 127}, {0, 0, 255}},
        {"interlaced 16-bit RGBA",
         16,
         true,
         true,
         {0, 0, 0, 0},
         {0xFFFF, 0, 0, 0x8080},
         {255, 255, 255},
         {255, 127, 127}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> samples;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint16_t* p = y < kSize / 2 ? c.top : c.bottom;
                samples.insert(samples.end(), p, p + (c.alpha ? 4 : 3));
            }
        }
        std::filesystem::remove_all(photos);
        std::filesystem::create_directories(photos);
        const auto file = write_raw_png(root / "raw.png", kSize, kSize, c.bit_depth, c.alpha, c.interlaced, samples);
        ASSERT_EQ(imj("add --dir " + photos.string() + " " + file.string()).exit_code, 0) << c.what;
        const RgbImage out = decoded("VMR001.IMJ");
        for (int y : {0, 3, 12, 15}) {  // rows of both halves, away from the edge between them
            const int* want = y < kSize / 2 ? c.want_top : c.want_bottom;
            for (int x : {0, 7, 15}) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(out.pixels[(static_cast<std::size_t>(y) * kSize + x) * 3 + k], want[k], 3)
                        << c.what << " at " << x << "," << y << " channel " << k;
                }
            }
        }
    }
}

TEST_F(ImjTool, WritesBaselineJfif) {
    ASSERT_EQ(
        imj("add --dir " + photos.string() + " " + write_png("p.png", sorndec_test::synthetic_photo(50, 40)).string())
            .exit_code,
        0);
    const std::string bytes = read(photos / "VMR001.IMJ");
    EXPECT_EQ(bytes.substr(0, 4), "\xFF\xD8\xFF\xE0");
    EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos);  // baseline frame
    EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos);  // no progressive frame
}

TEST_F(ImjTool, ErrorsAreClearAndLeaveNoFile) {
    const auto good = write_jpeg("a.jpg", sorndec_test::synthetic_photo(32, 32));
    std::ofstream(root / "notes.txt") << "not a photo";
    const std::string add = "add --dir " + photos.string() + " ";
    struct Case {
        std::string args;
        int exit_code;
        const char* message;
    };
    const Case cases[] = {
        {add + (root / "notes.txt").string(), 1, "cannot read"},
        {add + (root / "missing.jpg").string(), 1, "cannot read"},
        {add + "--name TOOLONGNAME " + good.string(), 1, "not an 8.3 name"},
        {add + "--name BAD*NAME " + good.string(), 1, "not an 8.3 name"},
        {add + "--month 2026-13 " + good.string(), 2, "--month wants YYYY-MM"},
        {add + "--size 0x10 " + good.string(), 2, "--size wants"},
        {"add --dir " + (root / "nowhere").string() + " " + good.string(), 1, "is not a folder"},
        {"frobnicate", 2, "unknown command"},
    };
    for (const Case& c : cases) {
        const ToolRun run = imj(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_TRUE(names().empty()) << c.args;
    }
}

TEST_F(ImjTool, FullDirectoryIsAnError) {
    for (int n = 1; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "VMR%03d.IMJ", n);
        std::ofstream(photos / name) << "x";
    }
    const ToolRun run = imj("add --dir " + photos.string() + " " +
                            write_jpeg("a.jpg", sorndec_test::synthetic_photo(16, 16)).string());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("is full"), std::string::npos) << run.err;
    EXPECT_EQ(names().size(), 999u);
    // Photos of the month still have their letters.
    EXPECT_EQ(imj("add --dir " + photos.string() + " --month 2026-05 " + (root / "a.jpg").string()).exit_code, 0);
}

TEST_F(ImjTool, HelpExplainsTheNames) {
    const ToolRun run = imj("--help");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("VMRA2612.IMJ"), std::string::npos);
    EXPECT_NE(run.out.find("YYMM"), std::string::npos);
}

}  // namespace
