#include "jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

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

// Adobe's CMYK holds inverted inks: each channel times K is the light left, as viewers
// show it.
void cmyk_to_rgb(const std::uint8_t* cmyk, std::size_t width, std::uint8_t* rgb) {
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        for (int c = 0; c < 3; ++c) {
            const unsigned v = unsigned{cmyk[c]} * cmyk[3] + 128;
            rgb[c] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);  // cmyk[c] * k / 255, rounded
        }
    }
}

// Kept free of C++ objects with destructors between setjmp and the libjpeg calls; the
// buffers belong to the caller.
bool decode(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, Photo& photo,
            std::vector<std::uint8_t>& cmyk_row, std::string& error) {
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
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;  // libjpeg turns YCCK into CMYK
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
    if (cmyk) cmyk_row.resize(std::size_t{cinfo.output_width} * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* out = photo.image.rgb.data() + std::size_t{cinfo.output_scanline} * cinfo.output_width * 3;
        JSAMPROW row = cmyk ? cmyk_row.data() : out;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) cmyk_to_rgb(cmyk_row.data(), cinfo.output_width, out);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool decode_jpeg(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, Photo& photo,
                 std::string& error) {
    std::vector<std::uint8_t> cmyk_row;
    return decode(bytes, fit_width, fit_height, photo, cmyk_row, error);
}

}  // namespace imj
