#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>

#include "base/descriptor.h"
#include "kernel/dos_paths.h"
#include "kernel/profile_testing.h"
#include "win16/runtime.h"

namespace fs = std::filesystem;

namespace win16::kernel {
namespace {

struct PendingFailures {
    int count = 0;
    testing::ProfileWriteStep step = testing::ProfileWriteStep::write;
};

std::atomic<std::uint64_t> profile_reads{0};

PendingFailures& pending_failures() {
    static PendingFailures failures;
    return failures;
}

// True when a test asked for this step to fail; it then fails as a full disk would.
bool injected_failure(testing::ProfileWriteStep step) {
    PendingFailures& failures = pending_failures();
    if (failures.count <= 0 || failures.step != step) return false;
    --failures.count;
    errno = ENOSPC;
    return true;
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; file systems that cannot sync a directory are let be.
void sync_directory(const fs::path& dir) {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

Descriptor create_temporary_beside(const fs::path& target, fs::path& temporary) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Not a DOS name, so the program never sees it.
        temporary = target.parent_path() / (target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                            std::to_string(serial++) + ".tmp");
        // WIN.INI holds the password's stored form: no one else may read it, not even briefly.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return Descriptor(fd);
    }
    return Descriptor(-1);
}

bool write_temporary(int fd, std::string_view text) {
    if (injected_failure(testing::ProfileWriteStep::write)) {
        write_all(fd, text.substr(0, text.size() / 2));
        return false;
    }
    if (!write_all(fd, text)) return false;
    if (injected_failure(testing::ProfileWriteStep::flush)) return false;
    return ::fsync(fd) == 0;
}

// Writes the whole new text beside the target and renames it over; the old file stays
// whole until the rename, which either happens entirely or not at all.
bool replace_file(const fs::path& target, std::string_view text, std::optional<mode_t> mode) {
    fs::path temporary;
    Descriptor fd = create_temporary_beside(target, temporary);
    if (!fd.valid()) return false;
    bool ok = !mode || ::fchmod(fd.get(), *mode) == 0;
    ok = ok && write_temporary(fd.get(), text);
    ok = fd.close() && ok;
    ok = ok && !injected_failure(testing::ProfileWriteStep::rename);
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    sync_directory(target.parent_path());
    return true;
}

// The file that a rename must replace: the target of a symbolic link, not the link.
fs::path replacement_target(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) return path;
    fs::path target = fs::canonical(path, error);
    return error ? path : target;
}

// "WIN.INI.<pid>.<n>.tmp", as create_temporary_beside names them (the name of WIN.INI in
// any case, for the file may have been renamed since).
bool is_temporary_of(std::string_view name, std::string_view target_name) {
    const std::string_view suffix = ".tmp";
    if (name.size() <= target_name.size() + suffix.size() + 1 || name[target_name.size()] != '.' ||
        ::strncasecmp(name.data(), target_name.data(), target_name.size()) != 0 || !name.ends_with(suffix)) {
        return false;
    }
    name = name.substr(target_name.size() + 1, name.size() - target_name.size() - 1 - suffix.size());
    const auto is_number = [](std::string_view digits) {
        return !digits.empty() &&
               std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && is_number(name.substr(0, dot)) && is_number(name.substr(dot + 1));
}

// Only the holder of the lock writes a temporary, so under the lock every one that exists
// was left by a writer that died before it could rename or remove it.
void remove_stale_temporaries(const fs::path& target) {
    const std::string target_name = target.filename().string();
    std::error_code error;
    for (auto it = fs::directory_iterator(target.parent_path(), error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (is_temporary_of(it->path().filename().string(), target_name)) ::unlink(it->path().c_str());
    }
}

// Said once for each file, however often the program reads it.
void warn_too_large(const fs::path& path) {
    static std::set<std::string> warned;
    if (!warned.insert(path.string()).second) return;
    std::fprintf(stderr, "win16 kernel: %s is larger than %zu MiB: only its start is read, and it is never written\n",
                 path.c_str(), kMaxProfileBytes >> 20);
}

Descriptor lock_profile(const fs::path& windows_dir) {
    const fs::path lock_path = windows_dir / "WIN.INI.lock";
    int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
    Descriptor lock(fd);
    if (!lock.valid()) return lock;
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return Descriptor(-1);
    }
    return lock;
}

}  // namespace

std::optional<fs::path> profile_host_path() {
    std::optional<DosPath> path = parse_dos_path("C:\\WINDOWS\\WIN.INI");
    if (!path) return std::nullopt;
    return host_path_for_create(*path);
}

ProfileRead read_profile_file(const fs::path& path, std::string& text, ChangeStamp* stamp) {
    text.clear();
    ++profile_reads;
    // O_NONBLOCK: a FIFO under that name must not hang the program.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return errno == ENOENT ? ProfileRead::missing : ProfileRead::failed;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ProfileRead::failed;
    if (stamp != nullptr) *stamp = change_stamp_of(info);
    // Never more than the limit and one byte, whatever size the file claims or grows to.
    text.reserve(std::min(static_cast<std::size_t>(info.st_size), kMaxProfileBytes + 1));
    char chunk[65536];
    while (text.size() <= kMaxProfileBytes) {
        const std::size_t wanted = std::min(sizeof chunk, kMaxProfileBytes + 1 - text.size());
        const ssize_t got = ::read(fd.get(), chunk, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            text.clear();
            return ProfileRead::failed;
        }
        if (got == 0) return ProfileRead::ok;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    // Whole lines only: a value cut short at the limit would read as another value.
    const std::size_t last_break = text.rfind('\n', kMaxProfileBytes - 1);
    text.resize(last_break == std::string::npos ? 0 : last_break + 1);
    warn_too_large(path);
    return ProfileRead::too_large;
}

bool update_profile_file(const std::function<std::optional<std::string>(std::string_view)>& edit) {
    // The directory is made, or found, once at start; a missing one is not made again here.
    const fs::path windows_dir = mounts().windows_dir;
    if (windows_dir.empty()) return false;

    const Descriptor lock = lock_profile(windows_dir);
    if (!lock.valid()) return false;
    const std::optional<fs::path> path = profile_host_path();
    if (!path) return false;
    remove_stale_temporaries(replacement_target(*path));

    std::string text;
    const ProfileRead read = read_profile_file(*path, text);
    // What could not be read, or not read whole, cannot be written back whole.
    if (read == ProfileRead::failed || read == ProfileRead::too_large) return false;
    // As under DOS, a WIN.INI with the read-only attribute is not written.
    if (read == ProfileRead::ok && inspect_host_entry(*path) == HostEntryKind::read_only_file) return false;
    const std::optional<std::string> updated = edit(text);
    if (!updated || *updated == text) return true;

    // An existing file keeps its owner's bits; whatever it gave others is taken back.
    std::optional<mode_t> mode;
    struct stat info {};
    if (read == ProfileRead::ok && ::stat(path->c_str(), &info) == 0) mode = info.st_mode & 0700;
    return replace_file(replacement_target(*path), *updated, mode);
}

}  // namespace win16::kernel

namespace win16::kernel::testing {

void fail_profile_writes(int count, ProfileWriteStep step) { pending_failures() = {count, step}; }

std::uint64_t profile_file_reads() { return profile_reads; }

}  // namespace win16::kernel::testing
