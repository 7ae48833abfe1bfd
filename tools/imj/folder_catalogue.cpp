/*
 * Sorts a folder's files into those the program shows and those it does not, with a reason for
 * each of the latter. The folder is mounted for a DOS-style listing, which decides what can be
 * shown; a view of the host folder then supplies the host names and explains the .IMJ files that
 * the listing left out.
 */
#include "folder_catalogue.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "blanking/catalogue_rules.h"
#include "win16/runtime.h"

namespace imj {
namespace {

bool has_photo_extension(const std::string& host_name) {
    if (host_name.size() < 4) return false;
    std::string tail = host_name.substr(host_name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".IMJ";
}

// Visibility is judged first; only an entry that is seen falls through to the second switch, where
// its kind gives the reason.
std::string reason_unseen(const win16::HostEntryView& entry) {
    switch (entry.visibility) {
        case win16::DosVisibility::not_dos_name: return "not an 8.3 name: the program cannot see it";
        case win16::DosVisibility::not_file: return "not a regular file";
        case win16::DosVisibility::dangling_link: return "a link to nothing";
        case win16::DosVisibility::shadowed:
            return "same name as " + entry.seen_host_name + " to the program (" + entry.dos_name +
                   "), which opens that one";
        case win16::DosVisibility::seen: break;
    }
    switch (entry.kind) {
        case win16::DosEntryKind::directory: return "a folder";
        case win16::DosEntryKind::read_only_file: return "read-only: the program lists only files it may write";
        case win16::DosEntryKind::file:
        case win16::DosEntryKind::drive: break;
    }
    return "not listed";
}

}  // namespace

std::optional<FolderCatalogue> read_folder_catalogue(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    if (error) return std::nullopt;
    win16::set_mounts({absolute, {}});
    const auto listing = win16::list_dos_directory(std::string("C:\\VMR\\") + PHOTO_PATTERN, PHOTO_FILE_TYPE);
    // The mounts are cleared before the listing is tested, so a failed listing does not leave this
    // folder mounted.
    win16::set_mounts({});
    if (!listing) return std::nullopt;
    const std::vector<win16::HostEntryView> entries = win16::view_host_directory(absolute);
    std::map<std::string, std::string> host_of;
    for (const win16::HostEntryView& entry : entries) {
        if (entry.visibility == win16::DosVisibility::seen) host_of[entry.dos_name] = entry.host_name;
    }

    FolderCatalogue catalogue;
    std::set<std::string> listed;
    for (const win16::DosDirEntry& entry : listing->entries) {
        if (entry.kind != win16::DosEntryKind::file && entry.kind != win16::DosEntryKind::read_only_file) continue;
        listed.insert(entry.text);
        const std::string& host_name = host_of[entry.text];
        const int stored = static_cast<int>(catalogue.shown.size());
        // Gets the number of photos taken so far, so the order of the listing decides which ones
        // still find room.
        switch (catalogue_take(stored, static_cast<int>(entry.text.size()))) {
            case PHOTO_TAKEN: catalogue.shown.push_back({entry.text, host_name}); break;
            case PHOTO_CATALOGUE_FULL:
                catalogue.unshown.push_back({host_name, "past the first 1,000 photos, all the program shows"});
                break;
            default: catalogue.unshown.push_back({host_name, "its name does not fit the catalogue"}); break;
        }
    }
    // Second pass, for .IMJ files in any letter case that the listing lacks. Those in `listed`
    // were dealt with above, and skipping them keeps a file from being reported twice.
    for (const win16::HostEntryView& entry : entries) {
        if (!has_photo_extension(entry.host_name)) continue;
        if (entry.visibility == win16::DosVisibility::seen && listed.contains(entry.dos_name)) continue;
        catalogue.unshown.push_back({entry.host_name, reason_unseen(entry)});
    }
    // The two passes add files in different orders; sorting merges them by host name. The shown
    // photos keep the order of the listing.
    std::sort(catalogue.unshown.begin(), catalogue.unshown.end(),
              [](const UnshownFile& a, const UnshownFile& b) { return a.host_name < b.host_name; });
    return catalogue;
}

}  // namespace imj
