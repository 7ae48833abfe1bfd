/*
 * Turns the command line's arguments into one ordered list of photos plus a list of problems. An
 * argument that is not a folder goes in unchecked; a folder goes to walk, which appends to the
 * same SourceList. A problem in one folder does not stop the rest.
 */
#include "photo_sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "printable.h"

namespace imj {
namespace {

namespace fs = std::filesystem;

bool has_photo_extension(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extension includes its dot, and a file named just ".jpg" has none, so it is not taken.
    return extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" || extension == ".jfif" ||
           extension == ".png";
}

enum class EntryKind { folder, link_to_folder, other };

EntryKind kind_of(const fs::path& path) {
    struct stat info {};
    // lstat looks at the link itself, where stat would hide that it is one. An entry that cannot
    // be examined counts as `other`, so a photo's extension still gets it listed.
    if (::lstat(path.c_str(), &info) != 0) return EntryKind::other;
    if (S_ISDIR(info.st_mode)) return EntryKind::folder;
    // The order matters: stat overwrites `info` with the link's target, so S_ISLNK must read it
    // before and S_ISDIR after.
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return EntryKind::link_to_folder;
    }
    return EntryKind::other;
}

// The entries of one folder in byte order of names, or false with the reason.
bool sorted_entries(const fs::path& folder, std::vector<fs::path>& entries, std::string& error) {
    std::error_code code;
    // The error_code forms report a failure in `code` instead of throwing, both on opening the
    // folder and on each step.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        entries.push_back(it->path());
    }
    if (code) {
        error = code.message();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
    return true;
}

// Depth first without recursion, so that no depth of folders can exhaust the stack: each
// folder's entries wait on the stack in reverse order.
void walk(const fs::path& top, SourceList& list) {
    std::vector<fs::path> pending{top};
    bool top_folder = true;
    while (!pending.empty()) {
        const fs::path path = std::move(pending.back());
        pending.pop_back();
        // The top folder skips kind_of, which would report a link named on the command line as
        // link_to_folder and drop it.
        const EntryKind kind = top_folder ? EntryKind::folder : kind_of(path);
        top_folder = false;
        if (kind == EntryKind::link_to_folder) continue;
        if (kind == EntryKind::other) {
            if (has_photo_extension(path)) list.photos.push_back({path, true});
            continue;
        }
        std::vector<fs::path> entries;
        std::string error;
        if (!sorted_entries(path, entries, error)) {
            list.problems.push_back("cannot read the folder " + printable(path) + ": " + error);
            continue;
        }
        // Entries a, b, c go on as c, b, a, so a is popped first and everything inside it is done
        // before b.
        pending.insert(pending.end(), entries.rbegin(), entries.rend());
    }
}

}  // namespace

SourceList collect_photo_sources(const std::vector<fs::path>& arguments) {
    SourceList list;
    for (const fs::path& argument : arguments) {
        std::error_code error;
        // Follows links, and gives false for a missing path, which is therefore listed as a photo.
        if (!fs::is_directory(argument, error)) {
            list.photos.push_back({argument, false});
            continue;
        }
        const std::size_t before = list.photos.size();
        const std::size_t problems_before = list.problems.size();
        walk(argument, list);
        // Comparing counts from before the walk judges this argument alone, and a folder already
        // reported as unreadable gets no second line.
        if (list.photos.size() == before && list.problems.size() == problems_before) {
            list.problems.push_back(printable(argument) + " holds no JPEG or PNG photos");
        }
    }
    return list;
}

}  // namespace imj
