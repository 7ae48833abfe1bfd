/*
 * Picks free names for new photos and reads the display name and month back from existing ones.
 * Both pickers reduce the taken names to their display numbers, then try candidates in order until
 * neither the number nor the name is in use. They return a name without reserving it, so a caller
 * naming several photos must add each one to the set before asking again.
 */
#include "photo_names.h"

#include <cctype>
#include <cstdio>

#include "blanking/catalogue_rules.h"
#include "win16/runtime.h"

namespace imj {
namespace {

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// VMRA2612.IMJ gives "A26"; a name of three characters or fewer gives an empty string.
std::string display_number(const std::string& name) { return name.size() > 3 ? upper(name.substr(3, 3)) : ""; }

std::set<std::string> display_numbers(const std::set<std::string>& taken) {
    std::set<std::string> out;
    for (const std::string& name : taken) {
        // The test is case-sensitive, so `taken` must hold upper-case names, as taken_names
        // returns them.
        if (name.ends_with(".IMJ")) out.insert(display_number(name));
    }
    return out;
}

}  // namespace

bool is_8_3_name(const std::string& name) { return name == upper(name) && win16::is_dos_name(name); }

std::set<std::string> taken_names(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (const win16::HostEntryView& entry : win16::view_host_directory(dir)) out.insert(upper(entry.host_name));
    return out;
}

std::optional<std::string> next_numbered_name(const std::set<std::string>& taken) {
    const std::set<std::string> used = display_numbers(taken);
    for (int n = 1; n <= 999; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        const std::string name = "VMR" + std::string(number) + ".IMJ";
        if (!used.contains(number) && !taken.contains(name)) return name;
    }
    return std::nullopt;
}

std::optional<std::string> next_month_name(const std::set<std::string>& taken, YearMonth when) {
    const std::set<std::string> used = display_numbers(taken);
    char yymm[16];
    std::snprintf(yymm, sizeof yymm, "%02d%02d", when.year % 100, when.month % 100);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Only the year's digits enter the number: once VMRA2601.IMJ exists, December 2026 gets
        // VMRB2612.IMJ, since A26 is used.
        const std::string number = std::string(1, letter) + std::string(yymm, 2);
        const std::string name = "VMR" + std::string(1, letter) + yymm + ".IMJ";
        if (!used.contains(number) && !taken.contains(name)) return name;
    }
    return std::nullopt;
}

std::string display_name(const std::string& name) {
    char text[DISPLAY_NAME_SIZE];
    photo_display_text(name.c_str(), text);
    return text;
}

std::optional<YearMonth> month_of(const std::string& name) {
    int year_field = 0;
    int month_field = 0;
    if (!photo_month_fields(name.c_str(), &year_field, &month_field)) return std::nullopt;
    if (month_field < 1 || month_field > 12 || year_field < 0 || year_field > 99) return std::nullopt;
    return YearMonth{2000 + year_field, month_field};
}

std::optional<YearMonth> parse_year_month(const std::string& text) {
    int year = 0;
    int month = 0;
    char extra = 0;
    // The %c catches a leftover character: "2026-1x" has seven characters but converts three
    // fields, not two, and is refused.
    if (text.size() != 7 || std::sscanf(text.c_str(), "%4d-%2d%c", &year, &month, &extra) != 2) return std::nullopt;
    if (year < 2000 || year > 2099 || month < 1 || month > 12) return std::nullopt;
    return YearMonth{year, month};
}

}  // namespace imj
