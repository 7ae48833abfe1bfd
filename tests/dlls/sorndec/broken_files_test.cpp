// Files that are not whole, good photos: each gives its own negative result, leaves no
// block behind and prints nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>

#include "photo_dir.h"
#include "test_photos.h"
#include "win16/runtime.h"

namespace sorndec_test {
namespace {

// Both kinds hold the same 96 by 64 photo; the progressive one spreads it over several scans.
std::vector<std::uint8_t> good_jpeg(bool progressive = false) {
    return encode_jpeg(synthetic_photo(96, 64), {.quality = 90, .progressive = progressive});
}

// Offset of the first byte after the `nth` FF xx marker `code` (counted from 0).
std::size_t after_marker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code, int nth = 0) {
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        // The && chain lets nth count down only on a match, so nth = 1 passes over the first match
        // and returns on the second. The result is two past the FF, where a segment has its length
        // field.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code && nth-- == 0) return i + 2;
    }
    // ADD_FAILURE does not leave the function, so the test goes on with offset 0 and is marked as
    // failed.
    ADD_FAILURE() << "no marker " << int{code};
    return 0;
}

// The frame header turned into another process with other samples (12-bit, lossless).
std::vector<std::uint8_t> with_frame(std::vector<std::uint8_t> jpeg, std::uint8_t sof, std::uint8_t precision) {
    // The jpeg must be baseline, as only that has the FF C0 looked for here. The code lies one
    // byte before the returned offset, and the precision after the two length bytes.
    const std::size_t frame = after_marker(jpeg, 0xC0);
    jpeg[frame - 1] = sof;
    jpeg[frame + 2] = precision;
    return jpeg;
}

std::vector<std::uint8_t> with_dimensions(std::vector<std::uint8_t> jpeg, unsigned width, unsigned height) {
    // SOF0: length (2), precision (1), height (2), width (2).
    const std::size_t sof = after_marker(jpeg, 0xC0);
    // Both sizes are stored high byte first: 65000 is 0xFDE8, written as FD E8. The compressed
    // rows stay those of the 96 by 64 photo.
    jpeg[sof + 3] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 4] = static_cast<std::uint8_t>(height);
    jpeg[sof + 5] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(width);
    return jpeg;
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    // Keeps the first bytes; a size beyond the end would add zero bytes instead.
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> small_png() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 8;
    image.height = 8;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(8 * 8 * 3, 90);
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size; the second one writes the file.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    return out;
}

struct BrokenCase {
    const char* what;
    // A function, so that each file is built when its turn comes; those that capture refer to the
    // test's locals.
    std::function<std::vector<std::uint8_t>()> bytes;
    std::int16_t result;
};

using BrokenFiles = PhotoDir;

TEST_F(BrokenFiles, EachKindGivesItsOwnNegativeResultAndLeavesNothing) {
    const auto jpeg = good_jpeg();
    const auto progressive = good_jpeg(true);
    // Points just past the scan marker, at its 12-byte header. Cutting at scan - 4 leaves the
    // marker out, and scan + 40 keeps 28 bytes of compressed rows.
    const std::size_t scan = after_marker(jpeg, 0xDA);
    // The first scan of a progressive file gives every row its DC values.
    const std::size_t in_first_scan = (after_marker(progressive, 0xDA) + after_marker(progressive, 0xDA, 1)) / 2;
    const BrokenCase cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, SORNDEC_ERR_EMPTY},
        {"text",
         [] {
             const std::string t = "not a photo at all\n";
             return std::vector<std::uint8_t>(t.begin(), t.end());
         },
         SORNDEC_ERR_NOT_JPEG},
        {"one byte", [] { return std::vector<std::uint8_t>{0xFF}; }, SORNDEC_ERR_NOT_JPEG},
        {"PNG renamed", small_png, SORNDEC_ERR_NOT_JPEG},
        {"start of image only", [&] { return cut(jpeg, 2); }, SORNDEC_ERR_TRUNCATED},
        {"cut in the header", [&] { return cut(jpeg, 30); }, SORNDEC_ERR_TRUNCATED},
        {"cut before the scan", [&] { return cut(jpeg, scan - 4); }, SORNDEC_ERR_TRUNCATED},
        {"cut at the first row", [&] { return cut(jpeg, scan + 40); }, SORNDEC_ERR_TRUNCATED},
        {"cut halfway", [&] { return cut(jpeg, (scan + jpeg.size()) / 2); }, SORNDEC_ERR_TRUNCATED},
        {"progressive cut in its first scan", [&] { return cut(progressive, in_first_scan); }, SORNDEC_ERR_TRUNCATED},
        {"12-bit samples", [&] { return with_frame(jpeg, 0xC1, 12); }, SORNDEC_ERR_UNSUPPORTED},
        {"lossless", [&] { return with_frame(jpeg, 0xC3, 8); }, SORNDEC_ERR_UNSUPPORTED},
        {"zero width", [&] { return with_dimensions(jpeg, 0, 64); }, SORNDEC_ERR_CORRUPT},
        {"huge dimensions", [&] { return with_dimensions(jpeg, 65000, 65000); }, SORNDEC_ERR_TOO_LARGE},
        {"too wide", [&] { return with_dimensions(jpeg, SORNDEC_MAX_DIMENSION + 1, 64); }, SORNDEC_ERR_TOO_LARGE},
        {"bad marker length",
         [&] {
             auto b = jpeg;
             const std::size_t dqt = after_marker(b, 0xDB);
             b[dqt] = 0;
             b[dqt + 1] = 1;  // shorter than its own length field
             return b;
         },
         SORNDEC_ERR_CORRUPT},
        {"garbage tables",
         [&] {
             auto b = jpeg;
             // After the marker come two length bytes and one for the table's class and number,
             // then sixteen counts, one for each code length. Each becomes 0xEE: 16 * 238 = 3808
             // codes, where a table can hold 256.
             const std::size_t dht = after_marker(b, 0xC4);
             for (std::size_t i = dht + 3; i < dht + 19; ++i) b[i] = 0xEE;  // counts sum past 256
             return b;
         },
         SORNDEC_ERR_CORRUPT},
    };
    // A failed EXPECT prints to stdout as well, so it lands in the captured text and makes the
    // check at the end fail too.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const BrokenCase& c : cases) {
        write("BROKEN.IMJ", c.bytes());
        for (DWORD flags : {0x00000000u, 0x01010002u, 0x01010003u, 0x01010004u}) {
            const Expanded dib = expand("BROKEN.IMJ", flags);
            EXPECT_EQ(dib.result, c.result) << c.what << ", flags " << flags;
            // The palette block is left as the caller gave it.
            EXPECT_EQ(dib.palette_version(), 0) << c.what;
        }
    }
    const Expanded missing = expand("MISSING.IMJ", 0x01010002);
    EXPECT_EQ(missing.result, SORNDEC_ERR_NOT_FOUND);
    // A directory with a photo's name counts as not found, as a missing file does.
    std::filesystem::create_directory(program / "DIR.IMJ");
    EXPECT_EQ(expand("DIR.IMJ", 0).result, SORNDEC_ERR_NOT_FOUND);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A file that ends after every row has its data still gives its picture, the one libjpeg
// gives for it: without its end marker, the same as whole; cut halfway through a
// progressive file, every row at the quality of the scans that came.
TEST_F(BrokenFiles, EndingLateEnoughStillGivesThePicture) {
    const auto jpeg = good_jpeg();
    const auto progressive = good_jpeg(true);
    // The end marker FF D9 is the last two bytes, so size - 2 leaves out exactly that.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"baseline without its end marker", cut(jpeg, jpeg.size() - 2)},
        {"progressive without its end marker", cut(progressive, progressive.size() - 2)},
        {"progressive cut halfway", cut(progressive, progressive.size() / 2)},
    };
    for (const auto& c : cases) {
        const RgbImage reference = decode_reference(c.bytes);  // libjpeg warns on stderr
        write("SHORT.IMJ", c.bytes);
        testing::internal::CaptureStderr();
        const Expanded dib = expand("SHORT.IMJ", 0);
        ASSERT_EQ(dib.result, SORNDEC_OK) << c.what;
        // Flags 0 must give the reference's colours exactly; for the other modes only the result
        // is checked.
        EXPECT_EQ(dib.rgb().pixels, reference.pixels) << c.what;
        for (DWORD flags : {0x01010002u, 0x01010003u, 0x01010004u}) {
            EXPECT_EQ(expand("SHORT.IMJ", flags).result, SORNDEC_OK) << c.what << ", flags " << flags;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    }
}

// Damage inside the compressed rows still leaves a picture of full size: libjpeg warns and
// goes on, and so does the decoder.
TEST_F(BrokenFiles, DamagedRowsStillGiveAWholePicture) {
    auto jpeg = good_jpeg();
    // The header of a scan with three components takes 12 bytes (2 + 1 + 3 * 2 + 3), so this is
    // the first compressed byte.
    const std::size_t scan = after_marker(jpeg, 0xDA) + 12;
    for (std::size_t i = scan + 50; i < jpeg.size() - 50; i += 37) jpeg[i] = static_cast<std::uint8_t>(jpeg[i] ^ 0x5A);
    // The XOR can turn A5 into FF, and an FF whose following byte has changed could read as a
    // marker and end the rows early. The final FF D9 is left alone.
    for (auto& b : jpeg) {
        if (&b > &jpeg[scan] && &b < &jpeg[jpeg.size() - 2] && b == 0xFF) b = 0xFE;  // no stray markers
    }
    write("DAMAGED.IMJ", jpeg);
    testing::internal::CaptureStderr();
    const Expanded dib = expand("DAMAGED.IMJ", 0x01010002);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GE(dib.result, 0);
    EXPECT_EQ(dib.header.biWidth, 96);
    EXPECT_EQ(dib.header.biHeight, 64);
}

TEST_F(BrokenFiles, BadArgumentsAreRefused) {
    write("GOOD.IMJ", good_jpeg());
    std::array<std::uint8_t, 1032> palette{};
    HGLOBAL dib = nullptr;
    const std::size_t blocks = win16::live_global_blocks();
    // Each of these three calls has one null argument and is otherwise valid, so the refusal comes
    // from that alone.
    EXPECT_EQ(IMAGE_EXPAND_MEM(nullptr, &dib, 0, palette.data(), 0, nullptr), SORNDEC_ERR_ARGUMENT);
    EXPECT_EQ(IMAGE_EXPAND_MEM("C:\\VMR\\GOOD.IMJ", nullptr, 0, palette.data(), 0, nullptr), SORNDEC_ERR_ARGUMENT);
    EXPECT_EQ(IMAGE_EXPAND_MEM("C:\\VMR\\GOOD.IMJ", &dib, 0, nullptr, 0, nullptr), SORNDEC_ERR_ARGUMENT);
    // The low bytes are 1, 5, 1 and 255; the flags that work in the other tests here end in 0, 2,
    // 3 or 4.
    for (DWORD mode : {1u, 5u, 0x01010001u, 0xFFu}) {
        EXPECT_EQ(IMAGE_EXPAND_MEM("C:\\VMR\\GOOD.IMJ", &dib, 0, palette.data(), mode, nullptr), SORNDEC_ERR_ARGUMENT)
            << mode;
    }
    // The name exists, but in another directory: that is a missing file, not a bad argument.
    EXPECT_EQ(IMAGE_EXPAND_MEM("C:\\ELSEWHERE\\GOOD.IMJ", &dib, 0, palette.data(), 0, nullptr), SORNDEC_ERR_NOT_FOUND);
    EXPECT_FALSE(dib);
    EXPECT_EQ(win16::live_global_blocks(), blocks);
}

}  // namespace
}  // namespace sorndec_test
