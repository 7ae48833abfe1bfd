// Directory listings for DlgDirList: the files, directories and drive of one DOS directory.
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <system_error>

#include "kernel/dos_names.h"
#include "kernel/dos_paths.h"
#include "kernel/host_listings.h"
#include "win16/kernel.h"
#include "win16/runtime.h"

namespace fs = std::filesystem;

namespace win16 {
namespace {

struct Found {
    std::string dos_name;
    std::string host_name;
    DosEntryKind kind;
};

struct Target {
    kernel::DosPath directory;
    std::string file_pattern;
};

// A pattern that names a directory lists all of it; otherwise its last component is the
// file pattern and the rest the directory ("*.IMJ" alone lists the current directory).
std::optional<Target> split_pattern(std::string pattern) {
    std::replace(pattern.begin(), pattern.end(), '/', '\\');
    if (pattern.empty()) pattern = "*.*";
    if (!kernel::has_wildcards(pattern)) {
        if (std::optional<kernel::DosPath> dir = kernel::parse_dos_path(pattern)) {
            if (dir->is_root()) return Target{*dir, "*.*"};
            std::optional<fs::path> host = kernel::host_path_of(*dir);
            if (host && kernel::is_host_directory(*host)) return Target{*dir, "*.*"};
        }
    }
    const std::size_t cut = pattern.find_last_of("\\:");
    const std::string dir_text = cut == std::string::npos ? std::string(".") : pattern.substr(0, cut + 1);
    std::string file_pattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (file_pattern.empty()) file_pattern = "*.*";
    std::optional<kernel::DosPath> dir = kernel::parse_dos_path(dir_text);
    if (!dir) return std::nullopt;
    return Target{*dir, kernel::dos_upper(file_pattern)};
}

bool is_dangling_link(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void set_kind(HostEntryView& view, const fs::path& path) {
    switch (kernel::inspect_host_entry(path)) {
        case kernel::HostEntryKind::file: view.kind = DosEntryKind::file; return;
        case kernel::HostEntryKind::read_only_file: view.kind = DosEntryKind::read_only_file; return;
        case kernel::HostEntryKind::directory: view.kind = DosEntryKind::directory; return;
        case kernel::HostEntryKind::missing:
            view.visibility = is_dangling_link(path) ? DosVisibility::dangling_link : DosVisibility::not_file;
            return;
        case kernel::HostEntryKind::other: view.visibility = DosVisibility::not_file; return;
    }
}

std::optional<DosEntryKind> kind_of_host_entry(const fs::path& path) {
    switch (kernel::inspect_host_entry(path)) {
        case kernel::HostEntryKind::file: return DosEntryKind::file;
        case kernel::HostEntryKind::read_only_file: return DosEntryKind::read_only_file;
        case kernel::HostEntryKind::directory: return DosEntryKind::directory;
        case kernel::HostEntryKind::missing:
        case kernel::HostEntryKind::other: break;
    }
    return std::nullopt;
}

// The visible entries of a host directory that a listing with this file pattern can show
// (every directory, the files that match), one per DOS name (the first host name in byte
// order wins, as in path lookups), sorted by DOS name. The names and what the directory
// tells of their types come from its kept listing; whether a file is read-only and where a
// symbolic link leads are asked afresh, for neither changes the directory.
std::vector<Found> scan_host_directory(const fs::path& directory, std::string_view file_pattern) {
    std::vector<Found> found;
    const std::shared_ptr<const kernel::HostListing> listing = kernel::host_listing(directory);
    if (!listing) return found;
    for (const kernel::HostName& name : listing->names) {
        switch (name.type) {
            case kernel::HostNameType::directory:
                found.push_back({name.dos_name, name.host_name, DosEntryKind::directory});
                continue;
            case kernel::HostNameType::other: continue;
            case kernel::HostNameType::regular_file:
                if (!kernel::dos_wildcard_match(file_pattern, name.dos_name)) continue;
                break;
            case kernel::HostNameType::ask: break;
        }
        if (std::optional<DosEntryKind> kind = kind_of_host_entry(directory / name.host_name)) {
            found.push_back({name.dos_name, name.host_name, *kind});
        }
    }
    return found;
}

std::vector<Found> scan_root() {
    std::vector<Found> found;
    for (const char* top : {"VMR", "WINDOWS"}) {
        if (kernel::mount_of(top)) found.push_back({top, top, DosEntryKind::directory});
    }
    return found;
}

// Which entries a DDL_* type takes. Without DDL_EXCLUSIVE, writable files always come;
// read-only files only with DDL_READONLY. No host file carries the hidden, system or
// archive attribute, so those bits add nothing.
bool wanted(DosEntryKind kind, UINT ddl_type) {
    const bool exclusive = (ddl_type & DDL_EXCLUSIVE) != 0;
    switch (kind) {
        case DosEntryKind::file: return !exclusive;
        case DosEntryKind::read_only_file: return (ddl_type & DDL_READONLY) != 0;
        case DosEntryKind::directory: return (ddl_type & DDL_DIRECTORY) != 0;
        case DosEntryKind::drive: return (ddl_type & DDL_DRIVES) != 0;
    }
    return false;
}

}  // namespace

bool is_dos_name(std::string_view host_name) { return kernel::is_dos_name(host_name); }

std::vector<HostEntryView> view_host_directory(const fs::path& directory) {
    std::vector<HostEntryView> views;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        HostEntryView view;
        view.host_name = it->path().filename().string();
        if (std::optional<std::string> dos_name = kernel::dos_name_of_host(view.host_name)) {
            view.dos_name = std::move(*dos_name);
            set_kind(view, it->path());
        } else {
            view.visibility = DosVisibility::not_dos_name;
        }
        views.push_back(std::move(view));
    }
    std::sort(views.begin(), views.end(),
              [](const HostEntryView& a, const HostEntryView& b) { return a.host_name < b.host_name; });
    // The first host name of a DOS name is the one a path lookup finds, whatever it is; so it
    // is the one listed, or, when it is no file or directory, none is.
    std::map<std::string, std::string> first_of;
    for (HostEntryView& view : views) {
        if (view.dos_name.empty()) continue;
        const auto [first, inserted] = first_of.emplace(view.dos_name, view.host_name);
        if (!inserted) {
            view.visibility = DosVisibility::shadowed;
            view.seen_host_name = first->second;
        }
    }
    return views;
}

std::optional<DosDirListing> list_dos_directory(const std::string& dos_pattern, UINT ddl_type) {
    const std::optional<Target> target = split_pattern(dos_pattern);
    if (!target) return std::nullopt;

    std::vector<Found> found;
    if (target->directory.is_root()) {
        found = scan_root();
    } else {
        std::optional<fs::path> host = kernel::host_path_of(target->directory);
        if (!host || !kernel::is_host_directory(*host)) return std::nullopt;
        found = scan_host_directory(*host, target->file_pattern);
    }

    DosDirListing listing{target->directory.directory_text(), target->file_pattern, {}};
    std::vector<DosDirEntry> directories;
    if (!target->directory.is_root() && wanted(DosEntryKind::directory, ddl_type)) {
        directories.push_back({"[..]", DosEntryKind::directory});
    }
    for (const Found& entry : found) {
        if (!wanted(entry.kind, ddl_type)) continue;
        if (entry.kind == DosEntryKind::directory) {
            // Subdirectories are listed whatever the file pattern, so that a list can
            // always be walked into them (a choice; the pattern filters files only).
            directories.push_back({"[" + entry.dos_name + "]", entry.kind});
        } else if (kernel::dos_wildcard_match(target->file_pattern, entry.dos_name)) {
            listing.entries.push_back({entry.dos_name, entry.kind});
        }
    }
    listing.entries.insert(listing.entries.end(), directories.begin(), directories.end());
    if (wanted(DosEntryKind::drive, ddl_type)) listing.entries.push_back({"[-C-]", DosEntryKind::drive});
    return listing;
}

}  // namespace win16
