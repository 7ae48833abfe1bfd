// Reads an ordinary JPEG or PNG photo into RGB, with the orientation its Exif data gives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "image.h"

namespace imj {

struct Photo {
    Image image;          // as stored, not yet turned upright
    int orientation = 1;  // Exif orientation, 1 to 8
};

// `fit_width` x `fit_height`: the size the photo will be scaled to fit (after turning), so a
// large JPEG may be decoded at 1/2, 1/4 or 1/8 size as long as it still covers it.
// On failure returns nullopt with a message in `error`.
std::optional<Photo> read_photo(const std::filesystem::path& path, int fit_width, int fit_height, std::string& error);

}  // namespace imj
