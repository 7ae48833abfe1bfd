#include "session/private_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace win16::session {

namespace {

std::string describe(const std::filesystem::path& dir, const std::string& problem) {
    return dir.string() + ": " + problem;
}

// A directory we create something in must not let others swap our entry for theirs: it is
// ours or root's, and others cannot write to it unless the sticky bit protects each entry.
bool safe_parent(const std::filesystem::path& dir, std::string* error) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = describe(dir, "is not a directory");
        return false;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        *error = describe(dir, "belongs to another user (uid " + std::to_string(st.st_uid) + ")");
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0) {
        *error = describe(dir, "others may write to it and it has no sticky bit");
        return false;
    }
    return true;
}

}  // namespace

bool make_private_dir(const std::filesystem::path& dir, std::string* error) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = describe(dir, std::string("cannot create: ") + std::strerror(errno));
        return false;
    }
    // lstat, not stat: a symbolic link could lead anywhere, someone else's directory included.
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        *error = describe(dir, std::string("cannot read: ") + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = describe(dir, S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a directory");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *error = describe(dir, "belongs to another user (uid " + std::to_string(st.st_uid) + ")");
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        // Whatever others may already have put inside cannot be trusted, so it is not repaired.
        *error = describe(dir, "is open to other users (mode " + std::to_string((st.st_mode >> 6) & 7) +
                                   std::to_string((st.st_mode >> 3) & 7) + std::to_string(st.st_mode & 7) + ")");
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> registry_root(const char* xdg_runtime_dir, const std::filesystem::path& temp_root,
                                                   std::string* error) {
    std::filesystem::path root;
    if (xdg_runtime_dir && xdg_runtime_dir[0] == '/') {
        if (!safe_parent(xdg_runtime_dir, error)) return std::nullopt;
        root = std::filesystem::path(xdg_runtime_dir) / "vistamere-win16";
    } else {
        // /tmp is shared by everyone: the uid in the name keeps users apart, the checks keep
        // a directory planted by someone else from being used.
        if (!safe_parent(temp_root, error)) return std::nullopt;
        root = temp_root / ("vistamere-win16-" + std::to_string(::geteuid()));
    }
    if (!make_private_dir(root, error)) return std::nullopt;
    return root;
}

std::string session_key(std::string_view name, const std::filesystem::path& windows_dir, std::string_view desktop) {
    // The desktop goes first: a name may hold any text, a newline included.
    std::string key = desktop.empty() ? "" : "desktop:" + std::string(desktop) + "\n";
    if (!name.empty()) return key + "name:" + std::string(name);
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(windows_dir, ec), ec);
    if (ec) canonical = windows_dir.lexically_normal();
    std::string path = canonical.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return key + "dir:" + path;
}

std::string session_dir_name(std::string_view key) {
    // FNV-1a, 64 bits.
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kDigits[hash & 15];
        hash >>= 4;
    }
    return out;
}

}  // namespace win16::session
