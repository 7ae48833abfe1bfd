/*
 * Loads a regular file whole into the caller's vector, settling type and size before anything is
 * opened or allocated.
 */
#include "file_bytes.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "sorndec.h"

namespace sorndec {

std::int16_t read_file_bytes(const std::filesystem::path& path, std::vector<BYTE>& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return SORNDEC_ERR_NOT_FOUND;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A failed file_size returns the largest uintmax_t, which would otherwise pass for too large.
    if (error) return SORNDEC_ERR_NOT_FOUND;
    if (size == 0) return SORNDEC_ERR_EMPTY;
    if (size > SORNDEC_MAX_FILE_BYTES) return SORNDEC_ERR_TOO_LARGE;
    // Closes the file on every return below, and if resize throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return SORNDEC_ERR_NOT_FOUND;
    bytes.resize(static_cast<std::size_t>(size));
    // The file may shrink between the size and the read: keep what arrived.
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    bytes.resize(got);
    // A read error with nothing read also counts as empty.
    return got == 0 ? SORNDEC_ERR_EMPTY : SORNDEC_OK;
}

}  // namespace sorndec
