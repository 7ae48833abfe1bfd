// The options of imj add, as given on its command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "photo_names.h"

namespace imj {

struct AddOptions {
    std::optional<YearMonth> month;
    int max_width = 1920;
    int max_height = 1080;
    std::filesystem::path dir = ".";
    std::optional<std::string> name;
    bool force = false;                          // keep a JPEG whose data runs out before its last row
    bool again = false;                          // add a photo that is already in DIR once more
    std::vector<std::filesystem::path> sources;  // files and folders
};

// nullopt after saying on stderr what is wrong. Without --dir, photos go to `default_dir`.
std::optional<AddOptions> parse_add_options(const std::vector<std::string>& args,
                                            const std::filesystem::path& default_dir);

}  // namespace imj
