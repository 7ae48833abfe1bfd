/*
 * Builds JSON text in out_ piece by piece, converting Windows-1252 strings to UTF-8. Every key and
 * value first passes through before_value, which keeps one flag for each open object or array to
 * decide whether a comma is due. The caller must pair each begin with its end and follow each key
 * with a value; the asserts check part of this, and only in builds that keep them.
 */
#include "host/headless/json_writer.h"

#include <cassert>
#include <cstdio>

namespace win16::headless {

namespace {

// Code points of Windows-1252's 0x80..0x9F; 0 where the code page leaves a hole.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Writes at most three bytes, which covers code points up to 0xFFFF and so everything write_string
// passes in. 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void JsonWriter::before_value() {
    // The value right after a key takes no comma, and the level's flag was already cleared by the
    // key.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    // At the top level the stack is empty and no comma is written.
    if (!first_in_level_.empty()) {
        if (!first_in_level_.back()) {
            out_ += ',';
        }
        first_in_level_.back() = false;
    }
}

JsonWriter& JsonWriter::begin_object() {
    before_value();
    out_ += '{';
    first_in_level_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    assert(!first_in_level_.empty() && !after_key_);
    first_in_level_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    before_value();
    out_ += '[';
    first_in_level_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    assert(!first_in_level_.empty() && !after_key_);
    first_in_level_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    assert(!after_key_);
    // Called before after_key_ is set, so the comma lands in front of the name: the second key of
    // an object comes out as ,"name":
    before_value();
    write_string(name);
    out_ += ':';
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    before_value();
    write_string(text);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    before_value();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    before_value();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    before_value();
    out_ += "null";
    return *this;
}

void JsonWriter::write_string(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The cases use continue to move on to the next character, so only bytes without a short
        // escape reach the tests below.
        switch (c) {
            case '"': out_ += "\\\""; continue;
            case '\\': out_ += "\\\\"; continue;
            case '\n': out_ += "\\n"; continue;
            case '\r': out_ += "\\r"; continue;
            case '\t': out_ += "\\t"; continue;
            default: break;
        }
        if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out_ += escape;
        } else if (byte < 0x80) {
            out_ += c;
        } else if (byte < 0xA0) {
            // Byte 0x93 reads entry 0x13, which is 0x201C. A hole in the table is written as
            // U+FFFD, so the output stays valid UTF-8.
            const char32_t cp = kHighControls[byte - 0x80];
            append_utf8(out_, cp != 0 ? cp : char32_t{0xFFFD});
        } else {
            append_utf8(out_, byte);  // 0xA0..0xFF are Latin-1 as they stand
        }
    }
    out_ += '"';
}

}  // namespace win16::headless
