// What a person would see on the screen, saved as a PNG file.
#include <vector>

#include "host/headless/png_writer.h"
#include "win16/headless.h"
#include "win16/inspect.h"
#include "win16/presentation.h"

namespace win16::headless {

bool save_screenshot(const std::filesystem::path& path, std::string* error) {
    const auto windows = inspect::top_level_windows();  // top first
    std::vector<gdi::Layer> layers;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->visible && it->surface != nullptr) {
            layers.push_back({it->surface, it->outer.left, it->outer.top});
        }
    }
    gdi::RgbImage image = gdi::compose_screen(layers);
    if (const auto outline = inspect::drag_outline()) gdi::draw_move_outline(image, *outline);
    return write_png(path, image, error);
}

}  // namespace win16::headless
