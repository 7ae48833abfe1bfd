// Fuzz target: WIN.INI of any bytes, read as the program reads its settings at start, then
// saved as the program saves them (the ten keys of [Vistamere], the LOAD line of [windows]
// and the wallpaper of [Desktop]). Every other line must come out byte for byte, in its
// place, with its own line break, CR and NUL bytes included; what was written must read
// back; no read may write past the buffer it was given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "memory_profile_file.h"
#include "win16/kernel.h"

namespace {

constexpr const char* kSection = "Vistamere";
constexpr const char* kIntKeys[] = {"BLANKER_DELAY",  "CYCLE_DELAY", "AUTOLOAD",   "ENABLED", "PASSWORD BACK",
                                    "PASSWORD START", "DISPLAY",     "COLOR FLAG", "INDEX"};

[[noreturn]] void fail(const char* why, std::string_view line) {
    std::fprintf(stderr, "profile_fuzz: %s: ", why);
    for (const char c : line) std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

// The file's lines as a reader of INI files sees them, written here afresh so that the
// store is checked against a second reading and not against itself.
struct Line {
    std::string_view content;  // without the line break
    std::string_view brk;      // "\r\n", "\n", or "" for a last line without one
    bool own = false;          // a key the program writes
    bool header = false;
    std::string_view section;  // for a header: its name
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool same_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

bool is_own_key(std::string_view section, std::string_view key) {
    if (same_ascii(section, "windows")) return same_ascii(key, "LOAD");
    if (same_ascii(section, "Desktop")) return same_ascii(key, "Wallpaper");
    if (!same_ascii(section, kSection)) return false;
    if (same_ascii(key, "PASSWORD")) return true;
    for (const char* own : kIntKeys) {
        if (same_ascii(key, own)) return true;
    }
    return false;
}

std::vector<Line> lines_of(std::string_view text) {
    std::vector<Line> lines;
    std::string_view section;
    bool in_any_section = false;
    while (!text.empty()) {
        Line line;
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            line.content = text;
            text = {};
        } else {
            line.content = text.substr(0, newline);
            line.brk = text.substr(newline, 1);
            if (!line.content.empty() && line.content.back() == '\r') {
                line.content.remove_suffix(1);
                line.brk = text.substr(newline - 1, 2);
            }
            text.remove_prefix(newline + 1);
        }
        const std::string_view body = trim(line.content);
        if (!body.empty() && body.front() == '[') {
            if (const std::size_t close = body.find(']'); close != std::string_view::npos) {
                line.header = true;
                line.section = trim(body.substr(1, close - 1));
                section = line.section;
                in_any_section = true;
            }
        } else if (!body.empty() && body.front() != ';' && in_any_section) {
            const std::size_t equals = line.content.find('=');
            const std::string_view key = trim(line.content.substr(0, equals));
            line.own = equals != std::string_view::npos && !key.empty() && is_own_key(section, key);
        }
        lines.push_back(line);
    }
    return lines;
}

bool is_our_section(std::string_view name) {
    return same_ascii(name, kSection) || same_ascii(name, "windows") || same_ascii(name, "Desktop");
}

// Every line of `before` that is not one of the program's keys is in `after`, in order and
// unchanged (a last line may gain a line break). `after` adds only the program's keys and,
// at its end, headers of the program's sections and blank lines before them.
void check_foreign_lines_kept(std::string_view before, std::string_view after) {
    std::vector<Line> kept;
    for (const Line& line : lines_of(before)) {
        if (!line.own) kept.push_back(line);
    }
    std::size_t next = 0;
    for (const Line& line : lines_of(after)) {
        if (line.own) continue;
        if (next < kept.size()) {
            const Line& expected = kept[next];
            const bool gained_break = expected.brk.empty() && next + 1 == kept.size();
            if (line.content != expected.content) fail("a line changed or went missing", expected.content);
            if (line.brk != expected.brk && !gained_break) fail("a line's break changed", expected.content);
            ++next;
            continue;
        }
        if (line.header ? !is_our_section(line.section) : !trim(line.content).empty()) {
            fail("a line was added", line.content);
        }
    }
    if (next != kept.size()) fail("a line went missing", kept[next].content);
}

// A read into a block of exactly `size` bytes, so that the sanitizer sees any overrun.
std::string read_string(const char* section, const char* key, int size) {
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(size)]);
    const int length = GetProfileString(section, key, "", buffer.get(), size);
    if (length < 0 || length >= size) fail("a read overran its buffer", key ? key : "(keys)");
    return std::string(buffer.get(), static_cast<std::size_t>(length));
}

// The key list of a section: names ended by NUL, then one more NUL, within the buffer.
void read_key_list(const char* section, int size) {
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(size)]);
    const int length = GetProfileString(section, nullptr, "", buffer.get(), size);
    if (length < 0 || length >= size) fail("a key list overran its buffer", section);
    const auto at = [&](int i) { return buffer[static_cast<std::size_t>(i)]; };
    // Whole: the last name's NUL and one more. Cut: the cut name is followed by two NULs.
    const bool whole = at(length) == '\0' && (length == 0 || at(length - 1) == '\0');
    const bool cut = length == size - 2 && at(size - 2) == '\0' && at(size - 1) == '\0';
    if (!whole && !cut) fail("a key list is not ended by two NULs", section);
}

// What reads back after a value was written: a value ends at a line break and is trimmed.
std::string as_stored(std::string value) {
    value = value.substr(0, value.find_first_of("\r\n"));
    return std::string(trim(value));
}

void write_and_check(const char* section, const char* key, const std::string& value) {
    WriteProfileString(section, key, value.c_str());
    const std::string back = read_string(section, key, 1 << 17);
    if (back != as_stored(value)) fail("a written value does not read back", key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string before(reinterpret_cast<const char*>(data), size);
    profile_fuzz::win_ini = before;

    // The start: the settings as the program reads them, through buffers small and large.
    std::vector<int> values;
    for (const char* key : kIntKeys) values.push_back(static_cast<std::int16_t>(GetProfileInt(kSection, key, 10)));
    const std::string password = read_string(kSection, "PASSWORD", 144);
    const std::string load = read_string("WINDOWS", "LOAD", 512);
    read_string("Desktop", "Wallpaper", 1);
    read_string("Desktop", "Wallpaper", 7);
    for (const char* section : {kSection, "windows", "Desktop"}) {
        read_key_list(section, 2);
        read_key_list(section, 33);
    }
    if (profile_fuzz::win_ini != before) fail("reading changed the file", "");

    // The save: every key the program owns, each read back at once.
    for (std::size_t i = 0; i < values.size(); ++i) write_and_check(kSection, kIntKeys[i], std::to_string(values[i]));
    write_and_check(kSection, "PASSWORD", password);
    write_and_check("WINDOWS", "LOAD", load.size() < 496 ? "C:\\VMR\\VMR.EXE " + load : load);
    write_and_check("Desktop", "Wallpaper", "C:\\WINDOWS\\VMR.BMP");

    check_foreign_lines_kept(before, profile_fuzz::win_ini);
    return 0;
}
