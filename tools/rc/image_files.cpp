/*
 * Turns the bytes of BMP and ICO files into the header, colour and bit data that the compiler
 * stores. Both formats hold the same kind of bitmap header, so bmp_to_packed_dib and read_icon
 * share read_info_header, which checks it and fills a DibShape; the sizes worked out from that
 * shape are then compared with the file's length before any colours or bits are copied. A failed
 * check puts its reason in the caller's `error` string and gives nullopt. read_file_bytes reports
 * failure by nullopt alone.
 */
#include "image_files.h"

#include <fstream>
#include <system_error>

namespace rc {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

// Little-endian, with no bounds check of its own: the caller must have made sure that the bytes up
// to at + 1 exist, or up to at + 3 for u32_at.
std::uint32_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16_at(b, at) | (u16_at(b, at + 2) << 16);
}

// The height is the header's own, which in an icon counts the image and its mask together.
struct DibShape {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bits_per_pixel = 0;
    std::size_t color_count = 0;
    std::size_t row_bytes = 0;
};

// Returns false so that a check can set the message and leave in one statement.
bool fail(std::string* error, const char* why) {
    *error = why;
    return false;
}

// Bytes in a row rounded up to a multiple of 4. At 1 bit per pixel, 32 pixels give 63 / 32 * 4 = 4
// and 33 pixels give 64 / 32 * 4 = 8; the division must come before the multiplication.
std::size_t padded_row(std::size_t width, int bits_per_pixel) { return (width * bits_per_pixel + 31) / 32 * 4; }

// Checks a BITMAPINFOHEADER at `at`; `rows` is the height that the colour bits cover.
bool read_info_header(const std::vector<std::uint8_t>& b, std::size_t at, DibShape* shape, std::string* error) {
    if (b.size() < at + kInfoHeaderSize) return fail(error, "file too short for its bitmap header");
    // Only the 40-byte header is taken, because callers look for the colour table exactly 40 bytes
    // after its start.
    if (u32_at(b, at) != kInfoHeaderSize) return fail(error, "not a Windows 3 bitmap header");
    shape->width = static_cast<std::int32_t>(u32_at(b, at + 4));
    shape->height = static_cast<std::int32_t>(u32_at(b, at + 8));
    const auto planes = u16_at(b, at + 12);
    shape->bits_per_pixel = static_cast<int>(u16_at(b, at + 14));
    const auto compression = u32_at(b, at + 16);
    const auto used = u32_at(b, at + 32);
    if (planes != 1) return fail(error, "bitmap has more than one plane");
    if (compression != 0) return fail(error, "compressed bitmaps are not supported");
    const int bpp = shape->bits_per_pixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return fail(error, "unsupported bits per pixel");
    // A negative height marks a top-down bitmap and is refused here. The limits also bound the
    // sizes worked out later: 4096 pixels at 24 bits make rows of 12288 bytes, and 8192 of them
    // about 100 MB.
    if (shape->width <= 0 || shape->width > 4096 || shape->height <= 0 || shape->height > 8192) {
        return fail(error, "bitmap size out of range (bottom-up, up to 4096 pixels wide)");
    }
    // A 24-bit image has no table, so full is 0 and a nonzero count is refused. For the other
    // depths a count of 0 means the whole table, 16 colours at 4 bits.
    const std::size_t full = bpp <= 8 ? (std::size_t{1} << bpp) : 0;
    if (used > full) return fail(error, "colour table larger than the depth allows");
    shape->color_count = used != 0 ? used : full;
    shape->row_bytes = padded_row(static_cast<std::size_t>(shape->width), bpp);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path) {
    // A folder opens as a file but throws on the first read; a FIFO or device may never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The last read usually comes up short and fails, yet gcount still tells how many bytes
    // arrived, so they are kept before the loop ends.
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> bmp_to_packed_dib(const std::vector<std::uint8_t>& file, std::string* error) {
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') {
        *error = "not a BMP file";
        return std::nullopt;
    }
    DibShape shape;
    if (!read_info_header(file, kFileHeaderSize, &shape, error)) return std::nullopt;
    const std::size_t colors_at = kFileHeaderSize + kInfoHeaderSize;
    const std::size_t colors_size = shape.color_count * 4;
    const std::size_t bits_at = u32_at(file, 10);
    const std::size_t bits_size = shape.row_bytes * static_cast<std::size_t>(shape.height);
    // The order matters: the subtraction cannot wrap once bits_at is known to lie within the file.
    // The first two tests together also prove that the colour table is inside it.
    if (bits_at < colors_at + colors_size || bits_at > file.size() || file.size() - bits_at < bits_size) {
        *error = "BMP file is truncated or its bits offset is wrong";
        return std::nullopt;
    }
    // Drops the 14-byte file header and whatever gap lies between table and bits. A 32 x 32 image
    // with 16 colours becomes 40 + 64 + 512 = 616 bytes.
    std::vector<std::uint8_t> dib(file.begin() + kFileHeaderSize, file.begin() + colors_at + colors_size);
    dib.insert(dib.end(), file.begin() + bits_at, file.begin() + bits_at + bits_size);
    return dib;
}

std::optional<IconImage> read_icon(const std::vector<std::uint8_t>& file, std::string* error) {
    if (file.size() < 6 || u16_at(file, 0) != 0 || u16_at(file, 2) != 1 || u16_at(file, 4) == 0) {
        *error = "not an ICO file";
        return std::nullopt;
    }
    const std::size_t count = u16_at(file, 4);
    if (file.size() < 6 + count * 16) {
        *error = "ICO directory is truncated";
        return std::nullopt;
    }
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + i * 16;
        // The directory gives the depth as a colour count or as bits per pixel, and either will
        // do. A later match replaces an earlier one; without a match the first entry stays chosen.
        if (file[e] == 32 && file[e + 1] == 32 && (file[e + 2] == 16 || u16_at(file, e + 6) == 4)) chosen = i;
    }
    const std::size_t entry = 6 + chosen * 16;
    const std::size_t at = u32_at(file, entry + 12);
    DibShape shape;
    if (!read_info_header(file, at, &shape, error)) return std::nullopt;
    // The height covers the colour rows and the mask rows, 64 for a 32-pixel icon, so an odd one
    // cannot be halved.
    if (shape.height % 2 != 0) {
        *error = "icon header height is not twice the image height";
        return std::nullopt;
    }
    IconImage image;
    image.width = shape.width;
    image.height = shape.height / 2;
    image.bits_per_pixel = shape.bits_per_pixel;
    const std::size_t colors_at = at + kInfoHeaderSize;
    const std::size_t bits_at = colors_at + shape.color_count * 4;
    // The mask follows the colour bits directly with its own 1-bit rows: for a 32 x 32 image at 4
    // bits, 16 * 32 = 512 bytes of colour and then 4 * 32 = 128 of mask.
    const std::size_t bits_size = shape.row_bytes * static_cast<std::size_t>(image.height);
    const std::size_t mask_size = padded_row(static_cast<std::size_t>(image.width), 1) *
                                  static_cast<std::size_t>(image.height);
    if (file.size() < bits_at + bits_size + mask_size) {
        *error = "icon image is truncated";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < shape.color_count; ++i) {
        const std::size_t c = colors_at + i * 4;
        image.colors.push_back(Rgb{file[c], file[c + 1], file[c + 2], 0});
    }
    image.color_bits.assign(file.begin() + bits_at, file.begin() + bits_at + bits_size);
    image.mask_bits.assign(file.begin() + bits_at + bits_size, file.begin() + bits_at + bits_size + mask_size);
    return image;
}

}  // namespace rc
