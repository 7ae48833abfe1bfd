// Names of .IMJ photos: 8.3 names whose characters 3-5 are the display number and, for a
// photo of the month, whose base name ends in the year and month (YYMM).
//
//   VMR001.IMJ ... VMR999.IMJ   numbered photos: "Photo - 001"
//   VMRA2612.IMJ                a photo of the month (December 2026): "Photo - A26"
//
// In a month name the display number overlaps the year, so a letter in front of it keeps
// the display numbers distinct: A for the first photo of a month of 2026, B for the next
// one of that year, and so on. Letters and digits never meet, and every name starts VMR,
// so names and display numbers sort in the same order.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace imj {

struct YearMonth {
    int year = 0;  // e.g. 2026
    int month = 0; // 1..12
};

bool is_8_3_name(const std::string& name);

// The .IMJ files of `dir` (upper-cased names), sorted without regard to case.
std::vector<std::string> photo_files(const std::filesystem::path& dir);

// The first numbered name whose display number no photo in `taken` uses; nullopt when
// 001 to 999 are all in use.
std::optional<std::string> next_numbered_name(const std::vector<std::string>& taken);
// The first month name for `when` whose display number is free; nullopt after Z.
std::optional<std::string> next_month_name(const std::vector<std::string>& taken, YearMonth when);

std::string display_name(const std::string& file);
// The photo's month when its base name ends in YYMM with a month 01-12 (years 2000-2099).
std::optional<YearMonth> month_of(const std::string& file);

std::optional<YearMonth> parse_year_month(const std::string& text);  // "YYYY-MM"

}  // namespace imj
