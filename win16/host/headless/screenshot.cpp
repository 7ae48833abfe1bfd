// What a person would see on the screen, saved as a PNG file.
#include "host/headless/png_writer.h"
#include "win16/headless.h"
#include "win16/window_pixels.h"

namespace win16::headless {

bool save_screenshot(const std::filesystem::path& path, std::string* error) {
    return write_png(path, user::screen_image(), error);
}

}  // namespace win16::headless
