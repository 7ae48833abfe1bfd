#include "emit_cpp.h"

#include <cstdio>
#include <sstream>

namespace rc {

namespace {

// A C++ string literal; every byte outside printable ASCII as a three-digit octal escape,
// which cannot run into the characters after it.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F && c != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string optional_literal(const std::optional<std::string>& text) { return text ? literal(*text) : "nullptr"; }

std::string name_of(const ResourceId& id) {
    return "{" + optional_literal(id.text) + ", " + std::to_string(id.id) + "}";
}

std::string hex32(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08Xu", v);
    return buffer;
}

void bytes(std::ostringstream& out, const std::string& name, const std::vector<std::uint8_t>& data) {
    out << "alignas(4) const BYTE " << name << "[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 16 == 0) out << "\n    ";
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02X,", data[i]);
        out << buffer;
    }
    out << "\n};\n\n";
}

// Arrays cannot be empty, so an empty list is an empty span instead.
std::string span_of(const std::string& array, bool empty) { return empty ? "{}" : array; }

// Pop-ups are written before the items that point at them.
std::string menu_items(std::ostringstream& out, const std::vector<MenuItem>& items, const std::string& name) {
    std::vector<std::string> popups;
    for (std::size_t i = 0; i < items.size(); ++i) {
        popups.push_back(items[i].popup.empty() ? "{}"
                                                : menu_items(out, items[i].popup, name + "_" + std::to_string(i)));
    }
    out << "const MenuItemResource " << name << "[] = {\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        out << "    {" << optional_literal(item.text) << ", " << item.id << ", " << item.flags << ", " << popups[i]
            << "},\n";
    }
    out << "};\n\n";
    return name;
}

void dialogs(std::ostringstream& out, const std::vector<Dialog>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].controls.empty()) continue;
        out << "const DialogControlResource kDialog" << i << "Controls[] = {\n";
        for (const Control& c : list[i].controls) {
            out << "    {" << c.id << ", " << literal(c.class_name) << ", " << hex32(c.style) << ", " << c.x << ", "
                << c.y << ", " << c.cx << ", " << c.cy << ", " << literal(c.text) << "},\n";
        }
        out << "};\n\n";
    }
    if (list.empty()) return;
    out << "const DialogResource kDialogs[] = {\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Dialog& d = list[i];
        out << "    {" << name_of(d.name) << ", " << hex32(d.style) << ", " << d.x << ", " << d.y << ", " << d.cx
            << ", " << d.cy << ", " << literal(d.caption) << ", " << optional_literal(d.menu_name) << ", "
            << optional_literal(d.class_name) << ", " << optional_literal(d.font_name) << ", " << d.font_size << ", "
            << span_of("kDialog" + std::to_string(i) + "Controls", d.controls.empty()) << "},\n";
    }
    out << "};\n\n";
}

void icons(std::ostringstream& out, const std::vector<Icon>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const IconImage& image = list[i].image;
        const std::string base = "kIcon" + std::to_string(i);
        out << "const RGBQUAD " << base << "Colors[] = {\n";
        for (const Rgb& c : image.colors) {
            out << "    {" << int(c.blue) << ", " << int(c.green) << ", " << int(c.red) << ", 0},\n";
        }
        out << "};\n\n";
        bytes(out, base + "Bits", image.color_bits);
        bytes(out, base + "Mask", image.mask_bits);
    }
    if (list.empty()) return;
    out << "const IconResource kIcons[] = {\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const IconImage& image = list[i].image;
        const std::string base = "kIcon" + std::to_string(i);
        out << "    {" << name_of(list[i].name) << ", " << image.width << ", " << image.height << ", "
            << image.bits_per_pixel << ", " << span_of(base + "Colors", image.colors.empty()) << ", " << base
            << "Bits, " << base << "Mask},\n";
    }
    out << "};\n\n";
}

void bitmaps(std::ostringstream& out, const std::vector<Bitmap>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) bytes(out, "kBitmap" + std::to_string(i) + "Dib", list[i].dib);
    if (list.empty()) return;
    out << "const BitmapResource kBitmaps[] = {\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out << "    {" << name_of(list[i].name) << ", kBitmap" << i << "Dib},\n";
    }
    out << "};\n\n";
}

}  // namespace

std::string emit_cpp(const Script& script, const std::string& symbol, const std::string& source_name) {
    std::ostringstream out;
    out << "// Compiled from " << source_name << " by the resource compiler. Do not edit.\n"
        << "#include \"win16/resources.h\"\n\n"
        << "namespace {\n\n";
    for (std::size_t i = 0; i < script.menus.size(); ++i)
        menu_items(out, script.menus[i].items, "kMenu" + std::to_string(i));
    if (!script.menus.empty()) {
        out << "const MenuResource kMenus[] = {\n";
        for (std::size_t i = 0; i < script.menus.size(); ++i) {
            out << "    {" << name_of(script.menus[i].name) << ", kMenu" << i << "},\n";
        }
        out << "};\n\n";
    }
    dialogs(out, script.dialogs);
    icons(out, script.icons);
    bitmaps(out, script.bitmaps);
    out << "}  // namespace\n\n"
        << "extern const ResourceTable " << symbol << ";\n"
        << "const ResourceTable " << symbol << " = {" << span_of("kMenus", script.menus.empty()) << ", "
        << span_of("kDialogs", script.dialogs.empty()) << ", " << span_of("kIcons", script.icons.empty()) << ", "
        << span_of("kBitmaps", script.bitmaps.empty()) << "};\n";
    return out.str();
}

}  // namespace rc
