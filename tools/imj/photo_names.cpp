#include "photo_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace imj {
namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string display_number(const std::string& file) { return file.size() > 3 ? upper(file.substr(3, 3)) : ""; }

std::set<std::string> display_numbers(const std::vector<std::string>& taken) {
    std::set<std::string> out;
    for (const std::string& name : taken) out.insert(display_number(name));
    return out;
}

bool is_dos_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isupper(u) || std::isdigit(u) || std::string("_-!#$%&'()@^`{}~").find(c) != std::string::npos;
}

}  // namespace

bool is_8_3_name(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    return std::all_of(base.begin(), base.end(), is_dos_char) && std::all_of(ext.begin(), ext.end(), is_dos_char);
}

std::vector<std::string> photo_files(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = upper(entry.path().filename().string());
        if (entry.is_regular_file(error) && name.size() > 4 && name.ends_with(".IMJ")) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> next_numbered_name(const std::vector<std::string>& taken) {
    const std::set<std::string> used = display_numbers(taken);
    for (int n = 1; n <= 999; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        if (!used.contains(number)) return "VMR" + std::string(number) + ".IMJ";
    }
    return std::nullopt;
}

std::optional<std::string> next_month_name(const std::vector<std::string>& taken, YearMonth when) {
    const std::set<std::string> used = display_numbers(taken);
    char yymm[16];
    std::snprintf(yymm, sizeof yymm, "%02d%02d", when.year % 100, when.month % 100);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string number = std::string(1, letter) + std::string(yymm, 2);
        if (!used.contains(number)) return "VMR" + std::string(1, letter) + yymm + ".IMJ";
    }
    return std::nullopt;
}

std::string display_name(const std::string& file) { return "Photo - " + file.substr(std::min<std::size_t>(3, file.size()), 3); }

std::optional<YearMonth> month_of(const std::string& file) {
    const std::string base = file.substr(0, file.find('.'));
    if (base.size() != 8) return std::nullopt;
    const std::string yymm = base.substr(4);
    if (!std::all_of(yymm.begin(), yymm.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    const int month = std::stoi(yymm.substr(2));
    if (month < 1 || month > 12) return std::nullopt;
    return YearMonth{2000 + std::stoi(yymm.substr(0, 2)), month};
}

std::optional<YearMonth> parse_year_month(const std::string& text) {
    int year = 0;
    int month = 0;
    char extra = 0;
    if (text.size() != 7 || std::sscanf(text.c_str(), "%4d-%2d%c", &year, &month, &extra) != 2) return std::nullopt;
    if (year < 2000 || year > 2099 || month < 1 || month > 12) return std::nullopt;
    return YearMonth{year, month};
}

}  // namespace imj
