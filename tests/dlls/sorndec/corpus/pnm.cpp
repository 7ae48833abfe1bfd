/*
 * Reads binary Netpbm pictures into RGB, writes RGB back as P6, and has helpers to compare
 * pictures or reduce them to luma. read_pnm loads the whole file and takes three numbers through
 * header_number, which moves a shared position along to the samples. A file it does not accept
 * gives an empty optional, and the caller decides whether that is an error.
 */
#include "pnm.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

namespace corpus {
namespace {

// The next header number, past white space and comments.
bool header_number(const std::string& bytes, std::size_t& at, int& value) {
    // A comment is skipped up to its newline, which the next pass takes as white space, so
    // comments and blanks may alternate freely.
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
        } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else {
            break;
        }
    }
    if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at]))) return false;
    value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
        value = value * 10 + (bytes[at++] - '0');
        // Checked after each digit, so `value` stays below about 10.5 million and cannot overflow
        // an int, however long the number is.
        if (value > 1 << 20) return false;
    }
    return true;
}

}  // namespace

std::optional<RgbImage> read_pnm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 3 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return std::nullopt;
    const int channels = bytes[1] == '6' ? 3 : 1;
    std::size_t at = 2;
    int width = 0;
    int height = 0;
    int maxval = 0;
    if (!header_number(bytes, at, width) || !header_number(bytes, at, height) || !header_number(bytes, at, maxval)) {
        return std::nullopt;
    }
    // Only one byte is skipped, because the first sample may itself have the value of a space or
    // newline.
    ++at;  // the one white-space character before the samples
    // The cast comes first so that the product is formed in std::size_t; two sides near the limit
    // of 1048576 would overflow an int.
    const std::size_t samples = static_cast<std::size_t>(width) * height * channels;
    if (maxval != 255 || bytes.size() < at + samples) return std::nullopt;
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        for (int k = 0; k < 3; ++k) {
            // In a grey file pixel 5 is read three times from at + 5; in an RGB file its channels
            // are at + 15, 16 and 17.
            image.pixels[3 * i + k] = static_cast<std::uint8_t>(bytes[at + i * channels + (channels == 3 ? k : 0)]);
        }
    }
    return image;
}

void write_ppm(const RgbImage& image, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
}

RgbImage luma(const RgbImage& image) {
    RgbImage out = image;
    for (std::size_t i = 0; i + 2 < out.pixels.size(); i += 3) {
        // The weights add up to 65536, so white stays 255, and 32768 is one half, which makes the
        // shift round to nearest: pure red gives 76.
        const auto y = static_cast<std::uint8_t>(
            (19595 * image.pixels[i] + 38470 * image.pixels[i + 1] + 7471 * image.pixels[i + 2] + 32768) >> 16);
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = y;
    }
    return out;
}

bool identical(const RgbImage& a, const RgbImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace corpus
