/*
 * Opens the path, checks the open descriptor rather than the path, then reads to the end of the
 * file into a buffer that doubles when full. Checking after opening means that the file examined
 * is the very one read. Each refusal sets `error` and returns nullopt, while an empty file comes
 * back as an empty vector.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/descriptor.h"
#include "input_limits.h"

namespace imj {
namespace {

using win16::Descriptor;

}  // namespace

std::optional<std::vector<std::uint8_t>> read_input_file(const std::filesystem::path& path, std::string& error) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "it is a folder";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxInputBytes) {
        error = "it is larger than 64 MiB";
        return std::nullopt;
    }
    // The size is only a hint: the file may grow or shrink while it is read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    // The spare byte lets an unchanged file end without growing the buffer: 1,000 bytes fill 1,000
    // of 1,001, and the next read returns 0.
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // A full buffer of kMaxInputBytes + 1 proves the file too large; one of exactly 64 MiB
            // still passes.
            if (bytes.size() > kMaxInputBytes) {
                error = "it is larger than 64 MiB";
                return std::nullopt;
            }
            bytes.resize(std::min(bytes.size() * 2, kMaxInputBytes + 1));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace imj
