/*
 * Expands a canvas of palette indices into RGBA rows and writes them with libpng. The rows are
 * complete before the file is opened, and the file is closed by a guard object on each way out.
 * Errors inside libpng come back through setjmp, so they end in the same message and false result
 * as a failed open.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <cstdint>

namespace artwork {

namespace {

struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

}  // namespace

bool write_png(const Canvas& canvas, const std::vector<bool>& transparent, const std::string& path,
               std::string* error) {
    const auto width = static_cast<std::size_t>(canvas.width());
    std::vector<std::uint8_t> rows(width * static_cast<std::size_t>(canvas.height()) * 4);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            const Color c = vga_palette()[canvas.at(x, y)];
            const bool clear = transparent[at];
            // Clear pixels lose their colour as well as their alpha, so no hidden colour stays in
            // the file.
            rows[at * 4 + 0] = clear ? 0 : c.r;
            rows[at * 4 + 1] = clear ? 0 : c.g;
            rows[at * 4 + 2] = clear ? 0 : c.b;
            rows[at * 4 + 3] = clear ? 0 : 255;
        }
    }
    FileCloser out{std::fopen(path.c_str(), "wb")};
    png_structp png = out.file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for a failure at any of the three steps, since each later one is skipped
    // when the one before gave null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "cannot write '" + path + "'";
        return false;
    }
    // The first pass returns 0 and goes on; an error in a later libpng call jumps back here with
    // another value. The rows and the file guard are declared above this point, so they are still
    // valid and are released by the return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "cannot write '" + path + "'";
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()), static_cast<png_uint_32>(canvas.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height(); ++y) {
        png_write_row(png, rows.data() + static_cast<std::size_t>(y) * width * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The guard ignores the result of fclose, so buffered data is pushed out here, where a full
    // disk can still be reported.
    if (std::fflush(out.file) != 0) {
        *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace artwork
