// The decoding sequence against the real decoder module, loaded from the program's lib/ folder
// as the program loads it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../program_stand_in.h"
#include "../window_test.h"
#include "blanking/photo_names.h"
#include "render/dib.h"
#include "render/photo_decode.h"
#include "shell/imports.h"
#include "test_photos.h"
#include "win16/module.h"

namespace {

class RealDecoderTest : public app_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto jpeg = sorndec_test::encode_jpeg(sorndec_test::synthetic_photo(24, 16));
        // The temporary stream closes at the end of this statement, so the whole file is written
        // before a decode opens it.
        std::ofstream(program / "TINY0612.IMJ", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        lstrcpy(app.photo_names[0], "TINY0612.IMJ");
        app.photo_count = 1;
        win16::register_module(&app_test::kStandInHook);
        win16::register_module(&app_test::kStandInTransitions);
        std::string error;
        ASSERT_TRUE(win16::load_program(app_test::kTestProgram, &app.h_instance, &error)) << error;
        blocks = win16::live_global_blocks();
    }
    void TearDown() override {
        win16::unload_program();
        win16::unregister_module("VARNOKE");
        win16::unregister_module("DRAVELT");
        WindowTest::TearDown();
    }

    std::size_t blocks = 0;
};

TEST_F(RealDecoderTest, ExpandsThePhotoForEachDisplay) {
    const struct {
        WORD num_colors;
        std::int16_t color_mode;
        WORD bit_count;
    } cases[] = {{16, 2020, 4}, {256, 2020, 8}, {0xFFFF, 2020, 24}, {0xFFFF, 2021, 8}};
    char path[TEXT_SIZE];
    photo_path(0, path);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num_colors << " colours, mode " << c.color_mode);
        app.num_colors = c.num_colors;
        app.color_mode = c.color_mode;
        PhotoDecode decode;
        ASSERT_TRUE(expand_photo(path, TRUE, &decode));
        EXPECT_EQ(decode.palette->palVersion, 0x300);
        EXPECT_GE(decode.palette->palNumEntries, 1);
        EXPECT_LE(decode.palette->palNumEntries, 256);
        // The palette is read before this call; the DIB outlives it and is left for the test to
        // free.
        end_photo_decode(&decode);

        BITMAPINFOHEADER header;
        std::memcpy(&header, GlobalLock(decode.dib), sizeof header);
        GlobalUnlock(decode.dib);
        EXPECT_EQ(header.biWidth, 24);
        EXPECT_EQ(header.biHeight, 16);
        EXPECT_EQ(header.biBitCount, c.bit_count);
        // Rows are padded to 32 bits: 24 pixels at 4 bits make 96 bits, and (96 + 31) / 32 * 4
        // gives 12 bytes. At 8 bits a row takes 24 bytes, at 24 bits 72.
        const DWORD stride = (24 * c.bit_count + 31) / 32 * 4;
        EXPECT_EQ(GlobalSize(decode.dib), header.biSize + dib_color_bytes(&header) + stride * 16);

        HBITMAP bitmap = dib_to_bitmap(decode.dib, HPALETTE{});
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 24);
        EXPECT_EQ(info.bmHeight, 16);
        DeleteObject(bitmap);
        // GlobalFree returns null on success.
        EXPECT_FALSE(GlobalFree(decode.dib));
        EXPECT_EQ(win16::live_global_blocks(), blocks);
    }
}

// An index that names no photo leaves the path at the directory, which does not decode.
TEST_F(RealDecoderTest, PathWithoutAPhotoFailsCleanly) {
    // photo_count is 1, so index 1 is the first past the list and -1 lies before it.
    for (int index : {1, -1}) {
        char path[TEXT_SIZE];
        photo_path(index, path);
        PhotoDecode decode;
        EXPECT_FALSE(expand_photo(path, FALSE, &decode)) << path;
        EXPECT_FALSE(decode.dib);
        end_photo_decode(&decode);
    }
    PhotoDecode decode;
    EXPECT_FALSE(expand_photo("", FALSE, &decode));
    end_photo_decode(&decode);
    EXPECT_EQ(win16::live_global_blocks(), blocks);
}

}  // namespace
