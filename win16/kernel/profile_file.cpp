#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close can be seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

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
        temporary = target.parent_path() / (target.filename().string() + "." + std::to_string(::getpid()) +
                                            "." + std::to_string(serial++) + ".tmp");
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

ProfileRead read_profile_file(const fs::path& path, std::string& text) {
    text.clear();
    // O_NONBLOCK: a FIFO under that name must not hang the program.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return errno == ENOENT ? ProfileRead::missing : ProfileRead::failed;
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ProfileRead::failed;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            text.clear();
            return ProfileRead::failed;
        }
        if (got == 0) return ProfileRead::ok;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

bool update_profile_file(const std::function<std::optional<std::string>(std::string_view)>& edit) {
    // The directory is made, or found, once at start; a missing one is not made again here.
    const fs::path windows_dir = mounts().windows_dir;
    if (windows_dir.empty()) return false;

    const Descriptor lock = lock_profile(windows_dir);
    if (!lock.valid()) return false;
    const std::optional<fs::path> path = profile_host_path();
    if (!path) return false;

    std::string text;
    const ProfileRead read = read_profile_file(*path, text);
    if (read == ProfileRead::failed) return false;
    // As under DOS, a WIN.INI with the read-only attribute is not written.
    if (read == ProfileRead::ok && inspect_host_entry(*path) == HostEntryKind::read_only_file) return false;
    const std::optional<std::string> updated = edit(text);
    if (!updated || *updated == text) return true;

    // An existing file keeps its owner's bits; whatever it gave others is taken back.
    std::optional<mode_t> mode;
    struct stat info{};
    if (read == ProfileRead::ok && ::stat(path->c_str(), &info) == 0) mode = info.st_mode & 0700;
    return replace_file(replacement_target(*path), *updated, mode);
}

}  // namespace win16::kernel

namespace win16::kernel::testing {

void fail_profile_writes(int count, ProfileWriteStep step) { pending_failures() = {count, step}; }

}  // namespace win16::kernel::testing
