#include "base/quoted_text.h"

#include <cstdio>

namespace win16 {

namespace {

bool continues_a_character(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t characters_in(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += continues_a_character(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

// Appends up to `max_chars` characters of `text`; returns how many bytes it took.
std::size_t append_escaped(std::string& out, std::string_view text, std::size_t max_chars) {
    std::size_t shown = 0;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (!continues_a_character(byte) && shown++ == max_chars) break;
        if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return at;
}

}  // namespace

std::string quote(std::string_view text, std::size_t max_chars) {
    std::string out = "'";
    const std::size_t taken = append_escaped(out, text, max_chars);
    out += '\'';
    if (taken < text.size()) out += "... (" + std::to_string(characters_in(text)) + " characters in all)";
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    append_escaped(out, text, text.size());
    return out;
}

}  // namespace win16
