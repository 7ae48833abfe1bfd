// The photos `imj add` is to add, from the files and folders on its command line. A folder
// gives its JPEG and PNG photos (by their extensions: .jpg, .jpeg, .jpe, .jfif, .png, in any
// case) and those of its folders, in byte order of names within each folder, a folder's
// photos where its name falls among them (depth first). A link to a folder inside it is
// never followed, so no walk loops or leaves the tree; a folder named on the command line is
// walked even when it is reached through a link.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace imj {

struct PhotoSource {
    std::filesystem::path path;
    bool from_folder = false;  // found in a folder rather than named on the command line
};

struct SourceList {
    std::vector<PhotoSource> photos;
    // One line each: a folder that cannot be read ("cannot read FOLDER: ...") or that holds
    // no photo at all ("FOLDER holds no JPEG or PNG photos").
    std::vector<std::string> problems;
};

SourceList collect_photo_sources(const std::vector<std::filesystem::path>& arguments);

}  // namespace imj
