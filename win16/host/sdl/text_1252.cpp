/*
 * Turns UTF-8 into Windows-1252 in two steps: next_code_point() decodes one sequence and moves the
 * index on, then windows_1252_of() maps the code point to a byte or refuses it. What either step
 * refuses is dropped, so the result can be empty.
 */
#include "host/sdl/text_1252.h"

#include <cstdint>

namespace win16::sdl {

namespace {

// Windows-1252 0x80..0x9F (0 where the code page leaves a hole); 0xA0..0xFF equal Unicode.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// The next code point of `text` from `at` on, or nullopt for a malformed sequence (skipped).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // The number of continuation bytes to follow; -1 marks one (0x80 to 0xBF) standing where a
    // lead should be.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return std::nullopt;
    // Keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (at >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[at]);
        // The offending byte is not consumed, so the next call reads it as a lead.
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
        ++at;
    }
    return c;
}

}  // namespace

std::optional<char> windows_1252_of(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return std::nullopt;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < std::size(kHigh); ++i) {
        // The position gives the byte: 0x20AC is entry 0 and becomes 0x80.
        if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::string windows_1252_of_utf8(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        if (const auto c = next_code_point(utf8, at)) {
            if (const auto ch = windows_1252_of(*c)) out += *ch;
        }
    }
    return out;
}

}  // namespace win16::sdl
