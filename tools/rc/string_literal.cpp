// String literals of a script: C escapes, a doubled quote for a quote, and UTF-8 source text
// turned into the single-byte Windows character set the program works in.
#include <cctype>

#include "lexer.h"

namespace rc {

namespace {

// Returns 0 to 15, or -1 for any other character; scan_string() uses the sign to find where the
// digits end.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Expects the current source to stand on the opening quote. It works on a local index and moves
// the source's offset only on success. A literal cannot span lines, so the line count needs no
// update.
Token Lexer::scan_string() {
    Source& s = top();
    const SourcePos pos = pos_here();
    std::string out;
    std::size_t i = s.offset + 1;
    // Every error carries the position of the opening quote, not that of the bad character.
    auto fail = [&](const std::string& why) { throw CompileError(pos, why); };
    for (;;) {
        if (i >= s.text.size() || s.text[i] == '\n') fail("unterminated string");
        const char c = s.text[i];
        if (c == '"') {
            // A doubled quote is one quote and the string goes on: "a""b" yields a"b.
            if (i + 1 < s.text.size() && s.text[i + 1] == '"') {
                out += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        if (c == '\\') {
            if (i + 1 >= s.text.size()) fail("unterminated string");
            const char e = s.text[i + 1];
            i += 2;
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'a': out += '\a'; break;
                case 'r': out += '\r'; break;
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'x': {
                    int value = 0;
                    int count = 0;
                    // Takes two digits at most, so \x414 is the byte 0x41 followed by the
                    // character 4.
                    while (count < 2 && i < s.text.size() && hex_digit(s.text[i]) >= 0) {
                        value = value * 16 + hex_digit(s.text[i++]);
                        ++count;
                    }
                    if (count == 0) fail("\\x without hex digits");
                    out += static_cast<char>(value);
                    break;
                }
                default:
                    // One to three octal digits: \101 is 65, while \400 would be 256 and is
                    // refused because it does not fit a byte. \0 puts a zero byte into the string.
                    if (e >= '0' && e <= '7') {
                        int value = e - '0';
                        for (int count = 1; count < 3 && i < s.text.size() && s.text[i] >= '0' && s.text[i] <= '7';
                             ++count) {
                            value = value * 8 + (s.text[i++] - '0');
                        }
                        if (value > 0xFF) fail("octal escape out of range");
                        out += static_cast<char>(value);
                    } else {
                        fail(std::string("unknown escape '\\") + e + "'");
                    }
            }
            continue;
        }
        // Plain char may be signed, and then bytes from 0x80 up would be negative and pass the
        // ASCII test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            ++i;
            continue;
        }
        // Two-byte UTF-8 up to U+00FF maps one to one onto the upper half of the character set.
        const auto next = i + 1 < s.text.size() ? static_cast<unsigned char>(s.text[i + 1]) : 0;
        if ((byte == 0xC2 || byte == 0xC3) && (next & 0xC0) == 0x80) {
            // The bytes C3 A9, for example, give (3 << 6) | 0x29 = 0xE9. A lead byte at the very
            // end of the text has `next` set to 0 and fails the test above.
            out += static_cast<char>(((byte & 0x1F) << 6) | (next & 0x3F));
            i += 2;
            continue;
        }
        fail("character outside the Windows character set in string");
    }
    s.offset = i;
    return Token{TokenKind::String, out, 0, pos};
}

}  // namespace rc
