// OpenFile, _lread, _lwrite, _llseek and _lclose on files of the DOS view.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kernel/dos_paths.h"
#include "kernel/file_handles.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace win16::kernel {
namespace {

// The DOS error codes OpenFile leaves in nErrCode.
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kTooManyOpenFiles = 4;
constexpr UINT kAccessDenied = 5;
constexpr UINT kInvalidAccess = 12;

constexpr UINT kAccessMask = 0x0003;
constexpr UINT kLreadError = static_cast<UINT>(HFILE_ERROR);

HFILE fail(OFSTRUCT* info, UINT error) {
    info->nErrCode = error;
    return HFILE_ERROR;
}

void set_path_name(OFSTRUCT* info, const std::string& dos_path) {
    const std::size_t count = std::min(dos_path.size(), sizeof info->szPathName - 1);
    std::memcpy(info->szPathName, dos_path.data(), count);
    info->szPathName[count] = '\0';
}

UINT error_of_errno() { return errno == ENOENT ? kFileNotFound : kAccessDenied; }

// Not found: DOS told a missing file in an existing directory from a missing directory.
UINT not_found_error(const DosPath& path) {
    DosPath parent = path;
    if (!parent.is_root()) parent.components.pop_back();
    if (parent.is_root()) return kFileNotFound;
    const std::optional<fs::path> dir = host_path_of(parent);
    return dir && is_host_directory(*dir) ? kFileNotFound : kPathNotFound;
}

int open_flags(UINT access) {
    switch (access) {
        case OF_WRITE: return O_WRONLY;
        case OF_READWRITE: return O_RDWR;
        default: return O_RDONLY;
    }
}

struct Opened {
    int fd = -1;
    UINT error = 0;  // the DOS error when fd is -1
};

Opened refused(UINT error) { return {-1, error}; }
Opened opened(int fd) { return fd >= 0 ? Opened{fd, 0} : refused(error_of_errno()); }

// Creates the file, or empties the existing one of that name (found in any case).
Opened create_host_file(const DosPath& path) {
    const std::optional<fs::path> host = host_path_for_create(path);
    if (!host) return refused(kPathNotFound);
    // DOS would not create over a directory or a file with the read-only attribute.
    const HostEntryKind existing = inspect_host_entry(*host);
    if (existing != HostEntryKind::missing && existing != HostEntryKind::file) return refused(kAccessDenied);
    return opened(::open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

Opened open_existing_host_file(const DosPath& path, UINT access) {
    const std::optional<fs::path> host = host_path_of(path);
    if (!host) return refused(not_found_error(path));
    const HostEntryKind existing = inspect_host_entry(*host);
    if (existing == HostEntryKind::directory || existing == HostEntryKind::other) return refused(kAccessDenied);
    if (existing == HostEntryKind::read_only_file && access != OF_READ) return refused(kAccessDenied);
    return opened(::open(host->c_str(), open_flags(access) | O_CLOEXEC));
}

// 0 when deleted, else the DOS error.
UINT delete_host_file(const DosPath& path) {
    const std::optional<fs::path> host = host_path_of(path);
    if (!host) return not_found_error(path);
    if (inspect_host_entry(*host) != HostEntryKind::file) return kAccessDenied;
    return ::unlink(host->c_str()) == 0 ? 0 : error_of_errno();
}

}  // namespace
}  // namespace win16::kernel

using namespace win16::kernel;

// Sharing modes are accepted and not enforced: one program uses these files.
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT mode) {
    if (info == nullptr) return HFILE_ERROR;
    std::memset(info, 0, sizeof *info);
    info->cBytes = static_cast<BYTE>(sizeof *info);
    info->fFixedDisk = 1;
    if (path == nullptr) return fail(info, kFileNotFound);
    if ((mode & kAccessMask) == kAccessMask) return fail(info, kInvalidAccess);

    const std::optional<DosPath> dos_path = parse_dos_path(path);
    if (!dos_path || dos_path->is_root()) return fail(info, kPathNotFound);
    set_path_name(info, dos_path->text());
    if (mode & OF_PARSE) return 0;

    if (mode & OF_DELETE) {
        const UINT error = delete_host_file(*dos_path);
        return error == 0 ? 1 : fail(info, error);
    }

    const Opened host = (mode & OF_CREATE) ? create_host_file(*dos_path)
                                           : open_existing_host_file(*dos_path, mode & kAccessMask);
    if (host.fd < 0) return fail(info, host.error);
    const std::optional<HFILE> file = add_file_handle(host.fd);
    if (!file) return fail(info, kTooManyOpenFiles);
    // OF_EXIST opens and closes again; the handle it returns is no longer open.
    if (mode & OF_EXIST) close_file_handle(*file);
    return *file;
}

UINT _lread(HFILE file, void* data, UINT count) {
    const std::optional<int> fd = file_descriptor(file);
    if (!fd || (data == nullptr && count > 0)) return kLreadError;
    auto* bytes = static_cast<char*>(data);
    UINT total = 0;
    while (total < count) {
        const ssize_t got = ::read(*fd, bytes + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return total > 0 ? total : kLreadError;
        if (got == 0) break;
        total = static_cast<UINT>(total + got);
    }
    return total;
}

// A full disk stops the write short, and the count written so far is the result (0 when
// nothing fitted), as DOS reported it; other failures give HFILE_ERROR. A count of 0
// writes nothing (DOS would have cut the file at the current position).
UINT _lwrite(HFILE file, const void* data, UINT count) {
    const std::optional<int> fd = file_descriptor(file);
    if (!fd || (data == nullptr && count > 0)) return kLreadError;
    const auto* bytes = static_cast<const char*>(data);
    UINT total = 0;
    while (total < count) {
        const ssize_t written = ::write(*fd, bytes + total, count - total);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            const bool disk_full = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
            return (total > 0 || disk_full) ? total : kLreadError;
        }
        if (written == 0) break;
        total = static_cast<UINT>(total + written);
    }
    return total;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    const std::optional<int> fd = file_descriptor(file);
    if (!fd || origin < 0 || origin > 2) return HFILE_ERROR;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(*fd, offset, whence);
    if (position < 0 || position > 0x7FFFFFFF) return HFILE_ERROR;
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) { return close_file_handle(file) ? 0 : HFILE_ERROR; }
