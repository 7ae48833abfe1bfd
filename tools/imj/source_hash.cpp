/*
 * Makes the comment that records a source file's SHA-256 in a photo, and finds it again in an
 * existing photo. The search reads only the head of the file and steps from segment to segment
 * without decoding the picture.
 */
#include "source_hash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include <cstring>

namespace imj {
namespace {

const char kCommentPrefix[] = "imj source sha256 ";
constexpr std::size_t kHexDigits = 2 * crypto_hash_sha256_BYTES;
// imj's COM segment follows the JFIF header at once; this is more than enough to reach it.
constexpr std::size_t kHeadBytes = 4096;

std::vector<std::uint8_t> head_of(const std::filesystem::path& path) {
    std::vector<std::uint8_t> head;
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the fstat check then
    // lets only regular files be read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return head;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        head.resize(kHeadBytes);
        const ssize_t n = ::read(fd, head.data(), head.size());
        // Cut to what was read, so a short file leaves no zero padding and a failed read gives an
        // empty head.
        head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(fd);
    return head;
}

}  // namespace

std::string source_hash(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes.data(), bytes.size());
    char hex[kHexDigits + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string source_comment(const std::string& hash) { return kCommentPrefix + hash; }

std::optional<std::string> kept_source_hash(const std::filesystem::path& photo) {
    const std::vector<std::uint8_t> head = head_of(photo);
    if (head.size() < 4 || head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
    const std::size_t prefix = std::strlen(kCommentPrefix);
    // Segments after SOI, each FF, its code and a two-byte length, until the first scan.
    for (std::size_t at = 2; at + 4 <= head.size() && head[at] == 0xFF;) {
        const std::uint8_t code = head[at + 1];
        const std::size_t length = std::size_t{head[at + 2]} << 8 | head[at + 3];
        // Picture data follows the scan header, so segments can no longer be stepped through. A
        // length counts its own two bytes; below 2, the subtraction in the next test would wrap
        // around.
        if (code == 0xDA || length < 2) break;
        // The prefix has 18 characters and the hash 64, so the segment's length must be 84. The
        // bounds test comes before memcmp, because the segment may run past the head.
        if (code == 0xFE && length - 2 == prefix + kHexDigits && at + 2 + length <= head.size() &&
            std::memcmp(&head[at + 4], kCommentPrefix, prefix) == 0) {
            return std::string(reinterpret_cast<const char*>(&head[at + 4 + prefix]), kHexDigits);
        }
        // The length leaves out the marker's two bytes, so they are added here.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace imj
