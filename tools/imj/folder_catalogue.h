// A folder as the program's photo catalogue would take it, were it the program directory:
// the photos it shows, in catalogue order (the order display mode 2004 shows them in), and
// every other .IMJ entry with the reason it is not shown. It asks the program's own DOS view
// (win16) what is seen and the catalogue's rules (blanking/catalogue_rules.h) what is taken.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace imj {

struct ShownPhoto {
    std::string name;       // as the program has it: "BEACH.IMJ"
    std::string host_name;  // the file it opens: "beach.imj"
};

struct UnshownFile {
    std::string host_name;
    std::string reason;  // "not an 8.3 name: the program cannot see it", ...
};

struct FolderCatalogue {
    std::vector<ShownPhoto> shown;
    std::vector<UnshownFile> unshown;  // in byte order of host names
};

// nullopt when the folder cannot be listed.
std::optional<FolderCatalogue> read_folder_catalogue(const std::filesystem::path& dir);

}  // namespace imj
