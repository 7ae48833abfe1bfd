// Reading the picture files a script names: a .BMP becomes a packed DIB, an .ICO gives the
// image of the size and depth wanted. Failures come back as a message, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rc {

struct Rgb {
    std::uint8_t blue, green, red, reserved;
};

struct IconImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::vector<Rgb> colors;
    std::vector<std::uint8_t> color_bits;  // bottom-up rows padded to 4 bytes
    std::vector<std::uint8_t> mask_bits;   // AND mask, 1 bpp, bottom-up rows padded to 4 bytes
};

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path);

// The packed DIB of a .BMP file's bytes (header, colour table, bits); nullopt and a message
// in `error` for anything but an uncompressed 1, 4, 8 or 24-bit bitmap of consistent size.
std::optional<std::vector<std::uint8_t>> bmp_to_packed_dib(const std::vector<std::uint8_t>& file, std::string* error);

// The image of an .ICO file's bytes: the 32 x 32 16-colour one when present, else the first.
std::optional<IconImage> read_icon(const std::vector<std::uint8_t>& file, std::string* error);

}  // namespace rc
