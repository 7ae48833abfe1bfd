// A fresh program directory mounted as C:\VMR\ for each test, and a way to call
// IMAGE_EXPAND_MEM on a file in it the way the program does.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sorndec.h"
#include "temp_dir.h"
#include "test_photos.h"

namespace sorndec_test {

// What one call produced, with the DIB copied out and its block freed again.
struct Expanded {
    std::int16_t result = 0;
    bool handle_set = false;
    DWORD block_size = 0;
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> color_table;
    std::vector<std::uint8_t> bits;  // as stored: bottom row first, padded rows
    std::array<std::uint8_t, 1032> palette_block{};

    WORD palette_version() const;
    WORD palette_count() const;
    // R, G, B of pixel (x, y), y counted from the top, through the colour table if any.
    std::array<int, 3> pixel(int x, int y) const;
    int index(int x, int y) const;  // palette index of an indexed DIB
    RgbImage rgb() const;           // every pixel, top row first
};

class PhotoDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    void write(const std::string& name, const std::string& bytes) const;

    // Calls IMAGE_EXPAND_MEM on C:\VMR\<name>, checking that a failed call hands back no
    // block and that a successful one hands back exactly one, unlocked, which it frees.
    Expanded expand(const std::string& name, DWORD flags, SorndecAbortProc abort_proc = nullptr) const;

    vmr_test::TempDir scratch{"vmr-sorndec"};
    std::filesystem::path root;
    std::filesystem::path program;
};

}  // namespace sorndec_test
