// Which source each .IMJ photo was made from. imj writes the SHA-256 of the source file's
// bytes into a COM segment of every photo it makes ("imj source sha256 <hex>"), so that
// adding the same photo again can be noticed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace imj {

// The SHA-256 of `bytes` in lower-case hex.
std::string source_hash(const std::vector<std::uint8_t>& bytes);

// The COM segment's text for a photo made from a source of that hash.
std::string source_comment(const std::string& hash);

// The hash a photo file keeps, found among the segments at its start; nullopt when it keeps
// none (not made by imj, or not a JPEG file at all).
std::optional<std::string> kept_source_hash(const std::filesystem::path& photo);

}  // namespace imj
