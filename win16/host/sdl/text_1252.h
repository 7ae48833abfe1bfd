// The desktop's text in the character set our programs type in: Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16::sdl {

// nullopt for a character Windows-1252 lacks (and for control characters).
std::optional<char> windows_1252_of(char32_t c);
// Each character of UTF-8 text, those Windows-1252 lacks (and malformed bytes) left out.
std::string windows_1252_of_utf8(std::string_view utf8);

}  // namespace win16::sdl
