/*
 * Chooses the decoder by the file's first bytes, so a wrong extension does no harm. The path
 * overload loads the file and hands its bytes to the other one, where each failure ends as
 * nullopt.
 */
#include "photo_reader.h"

#include <cstring>
#include <new>

#include "input_file.h"
#include "jpeg_reader.h"
#include "png_reader.h"

namespace imj {

std::optional<Photo> read_photo(const std::vector<std::uint8_t>& bytes, const ReadOptions& options,
                                std::string& error) {
    Photo photo;
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    try {
        // The size is tested first, so that short or empty input is never indexed past its end.
        if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
            if (!decode_jpeg(bytes, options, photo, error)) return std::nullopt;
        } else if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
            if (!decode_png(bytes, photo, error)) return std::nullopt;
        } else {
            error = "not a JPEG or PNG file";
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes an ordinary message, so one huge photo need not end the
        // program.
        error = "not enough memory to read it";
        return std::nullopt;
    }
    // Checked once for both decoders: a returned photo has no zero side.
    if (photo.image.width == 0 || photo.image.height == 0) {
        error = "it holds no picture";
        return std::nullopt;
    }
    return photo;
}

std::optional<Photo> read_photo(const std::filesystem::path& path, const ReadOptions& options, std::string& error) {
    const auto bytes = read_input_file(path, error);
    if (!bytes) return std::nullopt;
    return read_photo(*bytes, options, error);
}

}  // namespace imj
