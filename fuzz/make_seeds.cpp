// Writes the fuzz target's seed corpus into the folder given: small valid JPEGs (baseline,
// progressive, arithmetic, one-channel, CMYK, odd sizes), each with a final selector byte
// for the flags.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_photos.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sorndec_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    struct Seed {
        int width;
        int height;
        sorndec_test::JpegOptions options;
    };
    const Seed seeds[] = {
        {16, 16, {.quality = 75}},
        {33, 17, {.quality = 90}},
        {48, 32, {.quality = 60, .progressive = true}},
        {24, 40, {.quality = 80, .gray = true}},
        {64, 8, {.quality = 95, .progressive = true, .gray = true}},
        {40, 24, {.quality = 85, .progressive = true, .arithmetic = true}},
        {20, 20, {.quality = 85, .cmyk = true}},
    };
    int n = 0;
    for (const Seed& s : seeds) {
        const auto jpeg = sorndec_test::encode_jpeg(sorndec_test::synthetic_photo(s.width, s.height), s.options);
        // One seed for each mode, with dithering and the photo palette on.
        for (unsigned char selector : {0x0C, 0x0E, 0x0F, 0x0D, 0x00}) {
            std::ofstream out(dir / ("seed" + std::to_string(n++) + ".bin"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            out.put(static_cast<char>(selector));
        }
    }
    return 0;
}
