/*
 * Turns DOS paths on drive C: into host paths. Text is first parsed, against the current directory
 * if relative, into upper-case components; these are then walked from one of two mounts, VMR or
 * WINDOWS, each name being looked up in the listing of the host directory reached so far. Parsing
 * does not look at the host, so a parsed path need not exist. The mounts and the current directory
 * are one shared state, and lookups find nothing until a mount is set.
 */
#include "kernel/dos_paths.h"

#include <sys/stat.h>

#include <system_error>

#include "kernel/dos_names.h"
#include "kernel/host_listings.h"
#include "kernel/profile_read.h"
#include "win16/runtime.h"

namespace fs = std::filesystem;

namespace win16::kernel {
namespace {

struct Namespace {
    Mounts mounts;
    DosPath current{{"VMR"}};
};

Namespace& dos_namespace() {
    static Namespace state;
    return state;
}

// An empty path stays empty because mount_of takes that as no mount. Others are made absolute
// where possible, so that a later change of the host's working directory does not move the mount.
fs::path absolute_or_empty(const fs::path& path) {
    if (path.empty()) return {};
    std::error_code error;
    fs::path result = fs::absolute(path, error);
    return error ? path : result.lexically_normal();
}

}  // namespace

bool is_host_directory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string DosPath::text() const {
    std::string result = "C:\\";
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) result += '\\';
        result += components[i];
    }
    return result;
}

std::string DosPath::directory_text() const {
    std::string result = text();
    // The root text already ends in a backslash: "C:\" stays as it is, while "C:\VMR" becomes
    // "C:\VMR\".
    if (!is_root()) result += '\\';
    return result;
}

std::optional<DosPath> parse_dos_path(std::string_view dos_path) {
    if (dos_path.empty()) return std::nullopt;
    std::string rest(dos_path);
    for (char& c : rest) {
        if (c == '/') c = '\\';
    }
    if (rest.size() >= 2 && rest[1] == ':') {
        if (dos_upper(rest[0]) != 'C') return std::nullopt;
        rest.erase(0, 2);
    }
    // A drive without a backslash is relative too: with C:\VMR current, "C:PICS" gives C:\VMR\PICS
    // and "C:" gives C:\VMR.
    DosPath path = rest.starts_with('\\') ? DosPath{} : dos_namespace().current;

    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // The root has no parent: DOS refused "C:\..", and so nothing escapes a mount.
            if (path.is_root()) return std::nullopt;
            path.components.pop_back();
            continue;
        }
        // DOS reads "NAME." as "NAME".
        if (part.size() > 1 && part.back() == '.') part.pop_back();
        if (!is_dos_name(part)) return std::nullopt;
        path.components.push_back(dos_upper(part));
    }
    return path;
}

std::optional<fs::path> mount_of(std::string_view top) {
    const Mounts& m = dos_namespace().mounts;
    const fs::path* dir = nullptr;
    if (equal_ignoring_case(top, "VMR")) dir = &m.program_dir;
    if (equal_ignoring_case(top, "WINDOWS")) dir = &m.windows_dir;
    if (dir == nullptr || dir->empty()) return std::nullopt;
    return *dir;
}

std::optional<fs::path> find_host_entry(const fs::path& directory, std::string_view dos_name) {
    const std::shared_ptr<const HostListing> listing = host_listing(directory);
    if (!listing) return std::nullopt;
    const HostName* found = listing->find(dos_upper(dos_name));
    if (found == nullptr) return std::nullopt;
    return directory / found->host_name;
}

// The last component may be a file or a directory, so callers that need a directory check for it.
// The root has no single host directory and gives nullopt, as does a name not found on the way.
std::optional<fs::path> host_path_of(const DosPath& path) {
    if (path.is_root()) return std::nullopt;
    std::optional<fs::path> current = mount_of(path.components.front());
    if (!current) return std::nullopt;
    if (path.components.size() == 1) return is_host_directory(*current) ? current : std::nullopt;
    // Each step lists the directory it stands in, which fails for anything else.
    for (std::size_t i = 1; current && i < path.components.size(); ++i) {
        current = find_host_entry(*current, path.components[i]);
    }
    return current;
}

std::optional<fs::path> host_path_for_create(const DosPath& path) {
    // Only files below a mount can be created; the mounts themselves are fixed.
    if (path.components.size() < 2) return std::nullopt;
    // An entry already there keeps its host spelling: with a.txt on the host, A.TXT gives that
    // file instead of a second one.
    if (std::optional<fs::path> existing = host_path_of(path)) return existing;
    DosPath parent = path;
    parent.components.pop_back();
    std::optional<fs::path> parent_dir = host_path_of(parent);
    if (!parent_dir || !is_host_directory(*parent_dir)) return std::nullopt;
    return *parent_dir / path.components.back();
}

HostEntryKind inspect_host_entry(const fs::path& path) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
    // missing.
    if (::stat(path.c_str(), &info) != 0) return HostEntryKind::missing;
    if (S_ISDIR(info.st_mode)) return HostEntryKind::directory;
    if (!S_ISREG(info.st_mode)) return HostEntryKind::other;
    // One write bit for owner, group or others is enough; whether this process may write is not
    // asked.
    const bool writable_by_someone = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return writable_by_someone ? HostEntryKind::file : HostEntryKind::read_only_file;
}

}  // namespace win16::kernel

namespace win16 {

void set_mounts(const Mounts& mounts) {
    kernel::Namespace& ns = kernel::dos_namespace();
    ns.mounts.program_dir = kernel::absolute_or_empty(mounts.program_dir);
    ns.mounts.windows_dir = kernel::absolute_or_empty(mounts.windows_dir);
    // What was kept while the old mounts stood must not answer for the new ones, and the old
    // current directory may not exist there.
    kernel::forget_host_listings();
    kernel::forget_profile_text();
    ns.current = kernel::DosPath{{"VMR"}};
}

const Mounts& mounts() { return kernel::dos_namespace().mounts; }

std::optional<std::filesystem::path> resolve_dos_path(const std::string& dos_path) {
    const std::optional<kernel::DosPath> path = kernel::parse_dos_path(dos_path);
    if (!path) return std::nullopt;
    return kernel::host_path_of(*path);
}

// On failure the current directory stays as it was. The root skips the host check, because
// host_path_of has no path for it.
bool set_current_dos_dir(const std::string& dos_dir) {
    const std::optional<kernel::DosPath> path = kernel::parse_dos_path(dos_dir);
    if (!path) return false;
    if (!path->is_root()) {
        const std::optional<fs::path> host = kernel::host_path_of(*path);
        if (!host || !kernel::is_host_directory(*host)) return false;
    }
    kernel::dos_namespace().current = *path;
    return true;
}

std::string current_dos_dir() { return kernel::dos_namespace().current.text(); }

}  // namespace win16
