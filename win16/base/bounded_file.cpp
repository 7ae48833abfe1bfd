/*
 * Reads a whole regular file into a string, or says in words why it could not. The path is opened
 * once and the type and size checks are made on the open descriptor, so what was checked is also
 * what is read. The size from fstat serves to refuse early and to reserve the buffer; the loop
 * applies the limit again to the bytes that really arrive. Every path after a successful open runs
 * down to the single close at the end.
 */
#include "base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace win16 {

namespace {

// Whole multiples of 2^20 are given in MiB: 16777216 becomes "16 MiB", while 1500 stays "1500
// bytes".
std::string size_text(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string errno_text(int code) { return std::generic_category().message(code); }

}  // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::string* error,
                                             std::size_t max_bytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; its type is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *error = errno_text(errno);
        return std::nullopt;
    }
    // Set only once read reports end of file, so a failed or oversized read never hands back part
    // of the file.
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = errno_text(errno);
    } else if (S_ISDIR(info.st_mode)) {
        *error = "it is a directory";
    } else if (!S_ISREG(info.st_mode)) {
        *error = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        *error = "it is larger than " + size_text(max_bytes);
    } else {
        std::string text;
        text.reserve(static_cast<std::size_t>(info.st_size));
        char chunk[65536];
        // The file may grow while it is read: stop one byte past the limit.
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            // A signal arrived before any bytes did; nothing is lost by reading again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                *error = errno_text(errno);
                break;
            }
            if (got == 0) {
                bytes = std::move(text);
                break;
            }
            text.append(chunk, static_cast<std::size_t>(got));
            if (text.size() > max_bytes) {
                *error = "it is larger than " + size_text(max_bytes);
                break;
            }
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace win16
