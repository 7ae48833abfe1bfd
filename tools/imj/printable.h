// Names as imj prints them: each message is one line, so control bytes in a file name are
// written as \xNN.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace imj {

std::string printable(std::string_view text);
inline std::string printable(const std::string& text) { return printable(std::string_view(text)); }
inline std::string printable(const char* text) { return printable(std::string_view(text)); }
inline std::string printable(const std::filesystem::path& path) { return printable(std::string_view(path.native())); }

}  // namespace imj
