#include "host/entry/load_line.h"

#include "base/quoted_text.h"

namespace win16::entry {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// The program's path in any case, with its drive or without it ("\VMR\VMR.EXE").
bool names_program(std::string_view entry, std::string_view module_path) {
    if (same_ignoring_case(entry, module_path)) return true;
    const bool has_drive = module_path.size() > 2 && module_path[1] == ':';
    return has_drive && same_ignoring_case(entry, module_path.substr(2));
}

struct Entry {
    std::string_view written;  // as it stands on the line, quotes and all
    std::string text;          // without its quotes
    bool quote_closed = true;
};

// The entry that starts at `at` (not a blank); `at` moves past it.
Entry take_entry(std::string_view line, std::size_t& at) {
    Entry entry;
    const std::size_t first = at;
    bool quoted = false;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (is_blank(c) && !quoted) {
            break;
        } else {
            entry.text += c;
        }
    }
    entry.written = line.substr(first, at - first);
    entry.quote_closed = !quoted;
    return entry;
}

}  // namespace

LoadPlan plan_load_line(std::string_view line, std::string_view module_path) {
    LoadPlan plan;
    auto refuse = [&](const Entry& entry, const std::string& why) {
        if (plan.refused.size() < kRefusalsShown) {
            plan.refused.push_back("the LOAD entry " + quote(entry.written) + " is not started: " + why);
        } else {
            ++plan.refused_unshown;
        }
    };
    for (std::size_t at = 0; at < line.size();) {
        if (is_blank(line[at])) {
            ++at;
            continue;
        }
        const Entry entry = take_entry(line, at);
        if (!entry.quote_closed) {
            refuse(entry, "its closing quote is missing");
        } else if (names_program(entry.text, module_path)) {
            plan.start = true;  // a second entry naming it starts nothing more
        } else {
            refuse(entry, "only " + std::string(module_path) + " is started from it");
        }
    }
    return plan;
}

}  // namespace win16::entry
