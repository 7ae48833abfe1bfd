#include "kernel/profile_text.h"

#include <unordered_set>

#include "kernel/dos_names.h"

namespace win16::kernel {
namespace {

enum class LineKind { other, section, key };

struct Line {
    std::size_t begin = 0;
    std::size_t content_end = 0;  // before "\r\n" or "\n"
    std::size_t end = 0;          // after the line break, if there is one
    LineKind kind = LineKind::other;
    std::string_view name;        // section or key name, trimmed
    std::size_t value_begin = 0;  // first byte of the value, after the blanks that follow '='
    std::string_view value;       // trimmed
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

Line read_line(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t newline = text.find('\n', begin);
    line.end = newline == std::string_view::npos ? text.size() : newline + 1;
    line.content_end = newline == std::string_view::npos ? text.size() : newline;
    if (line.content_end > begin && text[line.content_end - 1] == '\r' && newline != std::string_view::npos) {
        --line.content_end;
    }
    const std::string_view content = text.substr(begin, line.content_end - begin);
    const std::string_view body = trim_profile_blanks(content);
    if (body.empty() || body.front() == ';') return line;
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::section;
            line.name = trim_profile_blanks(body.substr(1, close - 1));
        }
        return line;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return line;
    const std::string_view key = trim_profile_blanks(content.substr(0, equals));
    if (key.empty()) return line;
    line.kind = LineKind::key;
    line.name = key;
    std::size_t value_begin = equals + 1;
    while (value_begin < content.size() && is_blank(content[value_begin])) ++value_begin;
    line.value_begin = begin + value_begin;
    line.value = trim_profile_blanks(content.substr(value_begin));
    return line;
}

// Calls visit(line, in_section, occurrence) for every line; occurrence counts the
// headers of the section seen so far (1 inside its first occurrence). visit returns
// false to stop.
template <class Visit>
void for_each_line(std::string_view text, std::string_view section, Visit visit) {
    bool in_section = false;
    int occurrence = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = read_line(text, pos);
        if (line.kind == LineKind::section) {
            in_section = equal_ignoring_case(line.name, section);
            if (in_section) ++occurrence;
        }
        if (!visit(line, in_section, occurrence)) return;
        pos = line.end;
    }
}

// The line break new lines get: the file's own (first one found), else CRLF as Windows wrote.
std::string_view line_break_of(std::string_view text) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) return "\r\n";
    return (newline > 0 && text[newline - 1] == '\r') ? "\r\n" : "\n";
}

bool ends_with_line_break(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// The break that ends a text's last line when it has none. A CR of the line's own would
// become, with a "\n" alone after it, a CRLF line break, and the line would lose its CR.
std::string_view break_after_last_line(std::string_view text, std::string_view line_break) {
    return !text.empty() && text.back() == '\r' ? "\r\n" : line_break;
}

// For a text that ends with a line break: whether its last line holds only blanks.
bool last_line_is_blank(std::string_view text) {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::size_t newline = text.rfind('\n');
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    return trim_profile_blanks(text.substr(start)).empty();
}

// Key names as a set without regard to case, without copying them.
struct CaselessHash {
    std::size_t operator()(std::string_view text) const {
        std::size_t hash = 14695981039346656037ull;
        for (char c : text) hash = (hash ^ static_cast<unsigned char>(dos_upper(c))) * 1099511628211ull;
        return hash;
    }
};
struct CaselessEqual {
    bool operator()(std::string_view a, std::string_view b) const { return equal_ignoring_case(a, b); }
};

bool is_key_line(const Line& line, bool in_section, std::string_view key) {
    return in_section && line.kind == LineKind::key && equal_ignoring_case(line.name, key);
}

}  // namespace

std::string_view trim_profile_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> find_profile_value(std::string_view text, std::string_view section,
                                                   std::string_view key) {
    section = trim_profile_blanks(section);
    key = trim_profile_blanks(key);
    std::optional<std::string_view> found;
    for_each_line(text, section, [&](const Line& line, bool in_section, int) {
        if (is_key_line(line, in_section, key)) found = line.value;
        return !found;
    });
    return found;
}

std::vector<std::string_view> list_profile_keys(std::string_view text, std::string_view section) {
    section = trim_profile_blanks(section);
    std::vector<std::string_view> keys;
    std::unordered_set<std::string_view, CaselessHash, CaselessEqual> seen;
    for_each_line(text, section, [&](const Line& line, bool in_section, int) {
        if (in_section && line.kind == LineKind::key && seen.insert(line.name).second) {
            keys.push_back(line.name);
        }
        return true;
    });
    return keys;
}

bool is_writable_section_name(std::string_view section) {
    section = trim_profile_blanks(section);
    return !section.empty() && section.find_first_of("]\r\n") == std::string_view::npos;
}

bool is_writable_key_name(std::string_view key) {
    key = trim_profile_blanks(key);
    return !key.empty() && key.front() != ';' && key.front() != '[' &&
           key.find_first_of("=\r\n") == std::string_view::npos;
}

std::string set_profile_value(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value) {
    section = trim_profile_blanks(section);
    key = trim_profile_blanks(key);
    const std::string_view line_break = line_break_of(text);

    std::optional<Line> existing;
    std::optional<Line> insert_after;  // last key line (or the header) of the first occurrence
    for_each_line(text, section, [&](const Line& line, bool in_section, int occurrence) {
        if (is_key_line(line, in_section, key)) {
            existing = line;
            return false;
        }
        if (in_section && occurrence == 1 && line.kind != LineKind::other) insert_after = line;
        return true;
    });

    std::string result;
    result.reserve(text.size() + key.size() + value.size() + section.size() + 8);
    if (existing) {
        result.append(text.substr(0, existing->value_begin));
        result.append(value);
        result.append(text.substr(existing->content_end));
        return result;
    }
    if (insert_after) {
        result.append(text.substr(0, insert_after->end));
        if (insert_after->end == insert_after->content_end) result.append(break_after_last_line(text, line_break));
        result.append(key).append("=").append(value).append(line_break);
        result.append(text.substr(insert_after->end));
        return result;
    }
    result.append(text);
    if (!result.empty()) {
        if (!ends_with_line_break(result)) result.append(break_after_last_line(result, line_break));
        // A blank line sets the new section apart, unless the file already ends with one.
        if (!last_line_is_blank(result)) result.append(line_break);
    }
    result.append("[").append(section).append("]").append(line_break);
    result.append(key).append("=").append(value).append(line_break);
    return result;
}

std::string delete_profile_key(std::string_view text, std::string_view section, std::string_view key) {
    section = trim_profile_blanks(section);
    key = trim_profile_blanks(key);
    std::string result;
    result.reserve(text.size());
    for_each_line(text, section, [&](const Line& line, bool in_section, int) {
        if (!is_key_line(line, in_section, key)) result.append(text.substr(line.begin, line.end - line.begin));
        return true;
    });
    return result;
}

std::string delete_profile_section(std::string_view text, std::string_view section) {
    section = trim_profile_blanks(section);
    std::string result;
    result.reserve(text.size());
    for_each_line(text, section, [&](const Line& line, bool in_section, int) {
        if (!in_section) result.append(text.substr(line.begin, line.end - line.begin));
        return true;
    });
    return result;
}

}  // namespace win16::kernel
