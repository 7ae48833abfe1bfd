/*
 * Compresses RGB rows into a JPEG held in memory and hands it back as a vector. The outer function
 * owns the raw buffer and the message array, while the inner one makes the libjpeg calls in the
 * order they need. An error in those calls jumps back to the setjmp, which turns it into false and
 * then nullopt.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "jpeg_trap.h"

namespace imj {
namespace {

// Encodes into `*buffer` (malloc'ed by libjpeg); no C++ objects live across setjmp here.
bool encode(const Image& image, int quality, const std::string& comment, unsigned char** buffer, unsigned long* size,
            char* message) {
    jpeg_compress_struct cinfo{};
    jpeg_trap::Trap trap{};
    cinfo.err = jpeg_trap::arm(trap);
    if (setjmp(trap.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", trap.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and reset the quality, so this call stands between the
    // two.
    jpeg_set_defaults(&cinfo);  // baseline, YCbCr 4:2:0, with the JFIF header
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg takes extra markers only after jpeg_start_compress and before the first row.
    if (!comment.empty()) {
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                          static_cast<unsigned>(comment.size()));
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        // At width 640, row 2 starts at byte 2 * 640 * 3 = 3840.
        auto* row = const_cast<JSAMPROW>(image.rgb.data() + std::size_t{cinfo.next_scanline} * image.width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last bytes and settles `*buffer` and `*size`, which are not final before it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_jfif(const Image& image, int quality, const std::string& comment,
                                                     std::string& error) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    std::optional<std::vector<std::uint8_t>> out;
    if (encode(image, quality, comment, &buffer, &size, message)) {
        out.emplace(buffer, buffer + size);
    } else {
        error = message;
    }
    std::free(buffer);
    return out;
}

}  // namespace imj
