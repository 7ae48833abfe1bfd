#include "png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "exif_orientation.h"
#include "input_limits.h"

namespace imj {
namespace {

// libpng's row interface, not the simplified one: the latter takes 16-bit samples without
// gAMA or sRGB for linear light (ImageMagick and other viewers take them for sRGB, as
// 8-bit ones), gets interlaced 16-bit files wrong, and lays transparent parts on the
// background in linear light, where viewers mix the stored values.
struct Reader {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t at = 0;
    char message[200] = {};
    bool rows_read = false;  // every row is in: what fails after that loses nothing shown
};

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > reader->bytes->size() - reader->at) png_error(png, "the file ends too soon");
    std::memcpy(out, reader->bytes->data() + reader->at, count);
    reader->at += count;
}

[[noreturn]] void failed(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::strncpy(reader->message, message, sizeof reader->message - 1);
    png_longjmp(png, 1);
}

void quiet(png_structp, png_const_charp) {}

// The samples as libpng hands them over: RGBA, 8 or 16 bits each.
struct Samples {
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
    unsigned bit_depth = 8;
};

// Kept free of C++ objects with destructors between setjmp and the libpng calls; the
// buffers belong to the caller.
bool read(Reader& reader, Photo& photo, Samples& samples) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, failed, quiet);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        return reader.rows_read;
    }
    png_set_read_fn(png, &reader, read_bytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    samples.bit_depth = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    // Checked before anything of that size is allocated: a header can claim any size.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels > kMaxPixels || pixels * 4 * (samples.bit_depth / 8) > kMaxPngSampleBytes || width > kMaxPngSide ||
        height > kMaxPngSide) {
        std::snprintf(reader.message, sizeof reader.message, "it is too large: %u x %u pixels", width, height);
        png_longjmp(png, 1);
    }
    photo.image.width = static_cast<int>(width);
    photo.image.height = static_cast<int>(height);
    png_set_expand(png);  // palettes, grays under 8 bits and tRNS to full samples
    png_set_gray_to_rgb(png);
    if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    }
    // Samples without gAMA or sRGB are sRGB, 16-bit ones too; tagged ones come out sRGB.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = png_get_rowbytes(png, info);
    if (stride != std::size_t{width} * 4 * (samples.bit_depth / 8)) png_error(png, "unexpected sample layout");
    bool allocated = true;
    try {
        samples.bytes.resize(stride * height);
        samples.rows.resize(height);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) png_error(png, "not enough memory to read it");
    for (png_uint_32 y = 0; y < height; ++y) samples.rows[y] = samples.bytes.data() + y * stride;
    png_read_image(png, samples.rows.data());
    reader.rows_read = true;
    png_read_end(png, info);
    png_uint_32 exif_size = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exif_size, &exif) != 0 && exif != nullptr) {
        photo.orientation = exif_orientation(exif, exif_size);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Transparent parts on white, the stored values mixed as viewers mix them. As ImageMagick
// does, the mix is taken in 16 bits (8-bit samples widened) and rounded there, then cut
// to 8 bits.
void compose_on_white(const Samples& samples, Image& image) {
    image.rgb.resize(std::size_t(image.width) * image.height * 3);
    std::uint8_t* out = image.rgb.data();
    const std::size_t values = std::size_t(image.width) * image.height * 4;
    const bool wide = samples.bit_depth == 16;
    const auto sample = [&](std::size_t i) -> std::uint64_t {
        const std::uint8_t* p = samples.bytes.data() + (wide ? 2 * i : i);
        return wide ? unsigned{p[0]} << 8 | p[1] : p[0] * 257u;
    };
    for (std::size_t i = 0; i < values; i += 4) {
        if (!wide && samples.bytes[i + 3] == 255) {  // opaque 8-bit samples come out as they are
            for (std::size_t c = 0; c < 3; ++c) *out++ = samples.bytes[i + c];
            continue;
        }
        const std::uint64_t a = sample(i + 3);
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint64_t mixed = (sample(i + c) * a + 65535 * (65535 - a) + 32767) / 65535;
            *out++ = static_cast<std::uint8_t>(mixed * 255 / 65535);
        }
    }
}

}  // namespace

bool decode_png(const std::vector<std::uint8_t>& bytes, Photo& photo, std::string& error) {
    Reader reader;
    reader.bytes = &bytes;
    Samples samples;
    if (!read(reader, photo, samples)) {
        error = reader.message[0] != 0 ? reader.message : "libpng could not start";
        photo.image = {};
        return false;
    }
    if (reader.message[0] != 0) {
        photo.warning = std::string("it is cut short after its last row (") + reader.message + "): every row is there";
    }
    compose_on_white(samples, photo.image);
    return true;
}

}  // namespace imj
