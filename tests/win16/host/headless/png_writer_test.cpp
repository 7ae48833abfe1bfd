/*
 * Writes small images with write_png and reads them back through libpng to check pixels, error
 * texts and what is left on disk. Each test works in a temporary directory from PngFixture, so it
 * can count or inspect the files there. Besides the plain round trip, the tests cover refused
 * images and paths, symbolic links at the target names and a file name containing a NUL.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/headless/png_writer.h"
#include "temp_dir.h"

namespace win16::headless {
namespace {

// Reads an 8-bit RGB PNG back with libpng's simplified reader.
gdi::RgbImage read_png(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    gdi::RgbImage result;
    // This call reads the header and fills in the width and height. On failure an empty image is
    // returned, which then fails the caller's comparison.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return result;
    }
    // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE computes from it:
    // 3 x 2 pixels of RGB need 18 bytes.
    image.format = PNG_FORMAT_RGB;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
        // Drops the size and any partly decoded pixels, so a damaged file cannot pass for a
        // picture.
        result = {};
    }
    return result;
}

// A fresh directory of its own: another run of the tests at the same time must not share it.
struct PngFixture : ::testing::Test {
    // Must stay declared before dir, which is initialised from it; members are initialised in
    // order of declaration.
    vmr_test::TempDir scratch{"vmr-png"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(PngFixture, PixelsComeBackAsWritten) {
    gdi::RgbImage image;
    image.width = 3;
    image.height = 2;
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 128, 128, 128, 255, 255, 255};
    std::string error;
    ASSERT_TRUE(write_png(dir / "shot.png", image, &error)) << error;
    const gdi::RgbImage back = read_png(dir / "shot.png");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, image.rgb);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));
}

TEST_F(PngFixture, FailuresSayWhyAndLeaveNothingBehind) {
    gdi::RgbImage image;
    image.width = 1;
    image.height = 1;
    image.rgb = {9, 9, 9};
    std::string error;
    // The parent directory does not exist, and the error text has to name the path.
    EXPECT_FALSE(write_png(dir / "missing" / "shot.png", image, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    image.rgb.pop_back();  // one byte short of a pixel
    error.clear();
    EXPECT_FALSE(write_png(dir / "short.png", image, &error));
    EXPECT_FALSE(error.empty());
    // Neither a picture nor a temporary file may remain after the two refusals.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

std::string read_text(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "";
    std::string text(4096, '\0');
    // At most 4096 bytes are read, plenty for the short text here. A missing file reads as "",
    // which differs from "precious".
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}

// Links planted where the screenshot or its temporary file go are replaced, never written
// through; a NUL in the name cannot redirect the write to the name before it.
TEST_F(PngFixture, PlantedLinksAndNulNamesLeaveOtherFilesAlone) {
    gdi::RgbImage image;
    image.width = 1;
    image.height = 1;
    image.rgb = {9, 9, 9};
    std::ofstream(dir / "victim.txt") << "precious";
    std::filesystem::create_symlink(dir / "victim.txt", dir / "shot.png.tmp");
    std::filesystem::create_symlink(dir / "victim.txt", dir / "linked.png");
    std::string error;
    ASSERT_TRUE(write_png(dir / "shot.png", image, &error)) << error;
    ASSERT_TRUE(write_png(dir / "linked.png", image, &error)) << error;
    // Had either write followed a link, this text would have been replaced by PNG data.
    EXPECT_EQ(read_text(dir / "victim.txt"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "linked.png"));
    EXPECT_EQ(read_png(dir / "linked.png").rgb, image.rgb);
    EXPECT_EQ(read_png(dir / "shot.png").rgb, image.rgb);

    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows it in the string; a plain literal would end at
    // "victim.txt".
    EXPECT_FALSE(write_png(dir / "victim.txt\0.png"s, image, &error));
    EXPECT_NE(error.find("control characters"), std::string::npos) << error;
    EXPECT_EQ(read_text(dir / "victim.txt"), "precious");

    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    // The planted shot.png.tmp link is one of the four, so the writes must also leave it in the
    // directory.
    EXPECT_EQ(files, 4u) << "victim.txt, the planted shot.png.tmp and the two pictures: no temporary is left";
}

}  // namespace
}  // namespace win16::headless
