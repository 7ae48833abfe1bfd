/*
 * Writes the bytes under a temporary name, forces them to disk, and only then gives the file its
 * final name. The folder is opened once, and later opens, renames and removals go through that
 * descriptor, so they act on the same folder even if its path is renamed meanwhile. EEXIST tells a
 * taken name from other failures, which is why errno is saved before calls that could overwrite
 * it.
 */
#include "new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/descriptor.h"

namespace imj {
namespace {

using win16::Descriptor;

// A value of 0x2a gives ".imj-0000002a.tmp". A clash with an existing file is left for the
// caller's exclusive open to find.
std::string temporary_name() {
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random) random = static_cast<std::uint32_t>(::getpid());
    char name[32];
    std::snprintf(name, sizeof name, ".imj-%08x.tmp", random);
    return name;
}

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part: if 4,096 of 10,000 bytes go out, the next call sends the
        // remaining 5,904.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The temporary under `name`, only if nothing has that name: renameat2 with
// RENAME_NOREPLACE, or where the file system does not offer it, a hard link (which never
// replaces either) and the temporary's removal. False with errno set.
bool move_into_place(int dir, const std::string& temporary, const std::string& name) {
    if (::renameat2(dir, temporary.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two mean that the flag or the call is not offered. Other errors, EEXIST among them, go
    // straight back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::linkat(dir, temporary.c_str(), dir, name.c_str(), 0) != 0) return false;
    ::unlinkat(dir, temporary.c_str(), 0);
    return true;
}

}  // namespace

NewFile write_new_file(const std::filesystem::path& dir_path, const std::string& name,
                       const std::vector<std::uint8_t>& bytes, std::string& error) {
    const Descriptor dir(::open(dir_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        error = "cannot open the folder " + dir_path.string() + ": " + std::strerror(errno);
        return NewFile::failed;
    }
    std::string temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = temporary_name();
        file.reset(::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        // O_EXCL reports a clash as EEXIST, which deserves another name; other errors end the
        // attempts.
        if (!file.valid() && errno != EEXIST) break;
    }
    if (!file.valid()) {
        error = "cannot create a file in " + dir_path.string() + ": " + std::strerror(errno);
        return NewFile::failed;
    }
    const bool written = write_all(file.get(), bytes) && ::fsync(file.get()) == 0;
    const int write_errno = errno;
    // close can report a write error that surfaces late, so the file is renamed only when this
    // succeeds too.
    const bool closed = file.close();
    if (!written || !closed) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        error = "cannot write " + (dir_path / name).string() + ": " + std::strerror(written ? errno : write_errno);
        return NewFile::failed;
    }
    if (move_into_place(dir.get(), temporary, name)) return NewFile::written;
    const int rename_errno = errno;
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    if (rename_errno == EEXIST) return NewFile::name_taken;
    error = "cannot write " + (dir_path / name).string() + ": " + std::strerror(rename_errno);
    return NewFile::failed;
}

}  // namespace imj
