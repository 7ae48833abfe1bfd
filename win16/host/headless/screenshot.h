// What a person would see on the screen, saved as a PNG file.
#pragma once

#include <filesystem>
#include <string>

namespace win16::headless {

[[nodiscard]] bool save_screenshot(const std::filesystem::path& path, std::string* error);

}  // namespace win16::headless
