#include "photo_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "exif_orientation.h"
#include "orientation.h"

namespace imj {
namespace {

struct JpegTrap {
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpeg_failed(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<JpegTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

int orientation_of(jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            return exif_orientation(m->data + 6, m->data_length - 6);
        }
    }
    return 1;
}

// Kept free of C++ objects with destructors between setjmp and the libjpeg calls.
bool decode_jpeg(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, Photo& photo,
                 std::string& error) {
    jpeg_decompress_struct cinfo{};
    JpegTrap trap{};
    cinfo.err = jpeg_std_error(&trap.errors);
    trap.errors.error_exit = jpeg_failed;
    trap.errors.emit_message = jpeg_quiet;
    if (setjmp(trap.jump)) {
        error = trap.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    photo.orientation = orientation_of(cinfo);
    cinfo.out_color_space = JCS_RGB;
    // The largest DCT reduction that still leaves at least the size to fit.
    const bool swap = orientation_swaps_sides(photo.orientation);
    const long need_w = swap ? fit_height : fit_width;
    const long need_h = swap ? fit_width : fit_height;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    for (unsigned denom = 8; denom > 1; denom /= 2) {
        if (static_cast<long>(cinfo.image_width / denom) >= need_w &&
            static_cast<long>(cinfo.image_height / denom) >= need_h) {
            cinfo.scale_denom = denom;
            break;
        }
    }
    jpeg_start_decompress(&cinfo);
    photo.image.width = static_cast<int>(cinfo.output_width);
    photo.image.height = static_cast<int>(cinfo.output_height);
    photo.image.rgb.resize(std::size_t{cinfo.output_width} * cinfo.output_height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = photo.image.rgb.data() + std::size_t{cinfo.output_scanline} * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool decode_png(const std::vector<std::uint8_t>& bytes, Photo& photo, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    photo.image.width = static_cast<int>(image.width);
    photo.image.height = static_cast<int>(image.height);
    photo.image.rgb.resize(PNG_IMAGE_SIZE(image));
    // Transparent parts come out on white, as on a page.
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, photo.image.rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// The eXIf chunk of a PNG, read with the full libpng interface (the simplified one skips it).
int png_orientation(const std::vector<std::uint8_t>& bytes) {
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at;
    } reader{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return 1;
    png_infop info = png_create_info_struct(png);
    int orientation = 1;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
            auto* r = static_cast<Reader*>(png_get_io_ptr(p));
            if (r->at + n > r->bytes->size()) png_error(p, "short");
            std::memcpy(out, r->bytes->data() + r->at, n);
            r->at += n;
        });
        png_read_info(png, info);
        png_uint_32 size = 0;
        png_bytep exif = nullptr;
        if (png_get_eXIf_1(png, info, &size, &exif) != 0 && exif != nullptr) orientation = exif_orientation(exif, size);
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return orientation;
}

}  // namespace

std::optional<Photo> read_photo(const std::filesystem::path& path, int fit_width, int fit_height, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open it";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Photo photo;
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        if (!decode_jpeg(bytes, fit_width, fit_height, photo, error)) return std::nullopt;
    } else if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
        if (!decode_png(bytes, photo, error)) return std::nullopt;
        photo.orientation = png_orientation(bytes);
    } else {
        error = "not a JPEG or PNG file";
        return std::nullopt;
    }
    if (photo.image.width == 0 || photo.image.height == 0) {
        error = "it holds no picture";
        return std::nullopt;
    }
    return photo;
}

}  // namespace imj
