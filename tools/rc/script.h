// What a resource script describes, once parsed: the model the emitter writes out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compile_error.h"
#include "image_files.h"

namespace rc {

// A resource is named by a text or by an integer id.
struct ResourceId {
    std::optional<std::string> text;
    std::uint16_t id = 0;

    std::string describe() const { return text ? *text : std::to_string(id); }
};

struct MenuItem {
    std::optional<std::string> text;  // none for a separator
    std::uint16_t id = 0;
    std::uint16_t flags = 0;  // MF_ values
    std::vector<MenuItem> popup;
};

struct Menu {
    ResourceId name;
    std::vector<MenuItem> items;
};

struct Control {
    std::int16_t id = 0;
    std::string class_name;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string text;
};

struct Dialog {
    ResourceId name;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::optional<std::string> menu_name;
    std::optional<std::string> class_name;
    std::optional<std::string> font_name;
    std::uint16_t font_size = 0;
    std::vector<Control> controls;
};

struct Icon {
    ResourceId name;
    IconImage image;
};

struct Bitmap {
    ResourceId name;
    std::vector<std::uint8_t> dib;  // packed DIB
};

struct Script {
    std::vector<Menu> menus;
    std::vector<Dialog> dialogs;
    std::vector<Icon> icons;
    std::vector<Bitmap> bitmaps;
};

}  // namespace rc
