// Reads an ordinary JPEG or PNG photo into RGB, with the orientation its Exif data gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace imj {

struct Photo {
    Image image;          // as stored, not yet turned upright
    int orientation = 1;  // Exif orientation, 1 to 8
    // Set when the photo is kept although the file is not whole ("it lacks its end
    // marker: every row is there").
    std::string warning;
};

struct ReadOptions {
    // The size the photo will be scaled to fit (after turning), so that a large JPEG may be
    // decoded at 1/2, 1/4 or 1/8 size as long as it still covers it.
    int fit_width = 1920;
    int fit_height = 1080;
    // Keeps a JPEG whose data runs out before its last row (the rest comes out grey).
    bool force = false;
};

// nullopt with a one-line reason in `error` for a file that is not a photo imj can read.
std::optional<Photo> read_photo(const std::vector<std::uint8_t>& bytes, const ReadOptions& options, std::string& error);
std::optional<Photo> read_photo(const std::filesystem::path& path, const ReadOptions& options, std::string& error);

}  // namespace imj
