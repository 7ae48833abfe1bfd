// The text of an INI file, read and edited with Windows' rules: sections and keys found
// without regard to case, the first occurrence of a key wins, values trimmed of blanks,
// and every line an edit does not touch kept byte for byte (line endings included).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel {

// Section and key names as the caller gives them, trimmed of blanks.
std::string_view trim_profile_blanks(std::string_view text);

// The value of the first `key` line in any `section` of the text, trimmed.
std::optional<std::string_view> find_profile_value(std::string_view text, std::string_view section,
                                                   std::string_view key);

// The keys of a section in file order, each once (first spelling), as written.
std::vector<std::string_view> list_profile_keys(std::string_view text, std::string_view section);

// Whether a name can be written without changing how the file reads: no line breaks, and
// no ']' in a section name or '=' in a key name.
bool is_writable_section_name(std::string_view section);
bool is_writable_key_name(std::string_view key);

// Edits. A value replaces the old one on its line; a new key goes after the last key of
// the section's first occurrence; a new section goes at the end of the file.
std::string set_profile_value(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value);
// Removes every line of the key in every occurrence of the section.
std::string delete_profile_key(std::string_view text, std::string_view section, std::string_view key);
// Removes every occurrence of the section, from its header to the next header.
std::string delete_profile_section(std::string_view text, std::string_view section);

}  // namespace win16::kernel
