// Every expansion is recorded by how it ended, so that a host can count photos decoded,
// files that could not be, and decodes given up for input; a refused call is no expansion.
#include <gtest/gtest.h>

#include "photo_dir.h"
#include "test_photos.h"
#include "win16/runtime.h"

namespace sorndec_test {
namespace {

WORD stop_at_once() { return 1; }

using DecodeRecord = PhotoDir;

TEST_F(DecodeRecord, CountsEachEndingApart) {
    const std::vector<std::uint8_t> jpeg = encode_jpeg(synthetic_photo(64, 48), {.quality = 85});
    write("GOOD.IMJ", jpeg);
    write("CUT.IMJ", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)));
    write("EMPTY.IMJ", std::vector<std::uint8_t>{});

    const win16::DecodeCounts before = win16::decode_counts();
    EXPECT_GE(expand("GOOD.IMJ", 0x01010002).result, 0);
    EXPECT_GE(expand("GOOD.IMJ", 0).result, 0);
    EXPECT_LT(expand("CUT.IMJ", 0).result, 0);
    EXPECT_LT(expand("EMPTY.IMJ", 0).result, 0);
    EXPECT_LT(expand("MISSING.IMJ", 0).result, 0);
    EXPECT_EQ(expand("GOOD.IMJ", 0, stop_at_once).result, SORNDEC_ERR_ABORTED);
    EXPECT_EQ(expand("GOOD.IMJ", 0xFFFFFFFF).result, SORNDEC_ERR_ARGUMENT);
    const win16::DecodeCounts after = win16::decode_counts();
    EXPECT_EQ(after.decoded - before.decoded, 2u);
    EXPECT_EQ(after.failed - before.failed, 3u);
    EXPECT_EQ(after.aborted - before.aborted, 1u);
}

}  // namespace
}  // namespace sorndec_test
