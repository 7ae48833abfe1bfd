// Reads a whole photo file into memory, refusing files past the size limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <windows.h>

namespace sorndec {

// SORNDEC_OK and the bytes, or SORNDEC_ERR_NOT_FOUND / _EMPTY / _TOO_LARGE / _NO_MEMORY.
[[nodiscard]] std::int16_t read_file_bytes(const std::filesystem::path& path, std::vector<BYTE>& bytes);

}  // namespace sorndec
