/*
 * Writes an RGB image to a PNG file with libpng, so that the target name only ever receives a
 * finished file. write_png checks the image and the name, has a temporary file created in the
 * target's directory, encodes into it, closes it and renames it over the target. Errors inside
 * libpng travel by longjmp back into encode, which hands the message over in a PngFailure owned by
 * write_png. If encoding, closing or renaming fails, the temporary file is removed.
 */
#include "host/headless/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <random>
#include <system_error>

#include "base/quoted_text.h"

namespace win16::headless {

namespace {

struct PngFailure {
    std::string message;
};

// libpng requires that an error handler does not return. The message is copied into the caller's
// PngFailure before the jump, since that object outlives the frame being left.
void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message;
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so nothing with a destructor may live in this frame.
bool encode(std::FILE* file, const gdi::RgbImage& image, PngFailure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_png_error, on_png_warning);
    if (png == nullptr) {
        failure->message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // An error in any libpng call below lands here a second time with a nonzero setjmp result, and
    // the shared cleanup runs. png_destroy_write_struct accepts an info pointer that is null.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding, three bytes a pixel: a width of 640 gives 1920 bytes a row.
    // The size check in write_png keeps every row pointer inside the buffer.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgb.data() + stride * static_cast<std::size_t>(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and count as
// controls, which would refuse UTF-8 names.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A new file of a name no one can have prepared: never one that exists, never through a link.
std::FILE* create_temporary_beside(const std::filesystem::path& target, std::filesystem::path* temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        *temporary = target;
        *temporary += suffix;
        const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another random suffix; other errors would most likely
        // repeat, so they end the search with errno set for the caller's message.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return nullptr;
        std::FILE* file = ::fdopen(fd, "wb");
        if (file == nullptr) {
            // close and unlink may overwrite errno, so the reason fdopen failed is kept across
            // them.
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary->c_str());
            errno = saved;
        }
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

}  // namespace

bool write_png(const std::filesystem::path& path, const gdi::RgbImage& image, std::string* error) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != expected) {
        *error = "the screen image is empty or malformed";
        return false;
    }
    const std::string& name = path.native();
    if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) { return is_control(c); })) {
        *error = "cannot write " + quote(name) + ": a file name may not hold control characters";
        return false;
    }
    std::filesystem::path temporary;
    std::FILE* file = create_temporary_beside(path, &temporary);
    if (file == nullptr) {
        *error = "cannot create a file beside " + quote(name) + ": " + std::generic_category().message(errno);
        return false;
    }
    PngFailure failure;
    const bool encoded = encode(file, image, &failure);
    // The file is closed even after a failed encode. The result counts as well, because buffered
    // data may reach the disk only now and a full disk may show up first here.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!encoded || !closed) {
        *error = "cannot write " + quote(name) + ": " + (encoded ? "the disk refused the data" : failure.message);
        // The error_code overload does not throw, and its outcome is ignored so that the first
        // failure stays the one reported.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // rename replaces whatever has the name, a link included, and never writes through one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + quote(name) + ": " + std::generic_category().message(errno);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace win16::headless
