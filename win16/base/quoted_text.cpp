#include "base/quoted_text.h"

#include <cstdio>

namespace win16 {

namespace {

// Tells where the characters of UTF-8 text start. A continuation byte (10xxxxxx) belongs to
// the character before it only as far as that character's lead byte announced; a stray one
// counts as a character of its own, so that no run of them passes for a single character.
class CharacterStarts {
public:
    bool starts(unsigned char byte) {
        if ((byte & 0xC0) == 0x80 && continuations_ > 0) {
            --continuations_;
            return false;
        }
        continuations_ = byte >= 0xF0 && byte <= 0xF7   ? 3
                         : byte >= 0xE0 && byte <= 0xEF ? 2
                         : byte >= 0xC0 && byte <= 0xDF ? 1
                                                        : 0;
        return true;
    }

private:
    int continuations_ = 0;
};

std::size_t characters_in(std::string_view text) {
    CharacterStarts starts;
    std::size_t count = 0;
    for (const char c : text) count += starts.starts(static_cast<unsigned char>(c)) ? 1 : 0;
    return count;
}

// Appends up to `max_chars` characters of `text`; returns how many bytes it took.
std::size_t append_escaped(std::string& out, std::string_view text, std::size_t max_chars) {
    CharacterStarts starts;
    std::size_t shown = 0;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (starts.starts(byte) && shown++ == max_chars) break;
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
