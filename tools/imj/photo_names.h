// Names imj gives .IMJ photos: 8.3 names whose characters 3-5 are the display number and,
// for a photo of the month, whose base name ends in the year and month (YYMM).
//
//   VMR001.IMJ ... VMR999.IMJ   numbered photos: "Photo - 001"
//   VMRA2612.IMJ                a photo of the month (December 2026): "Photo - A26"
//
// In a month name the display number overlaps the year, so a letter in front of it keeps
// the display numbers distinct: A for the first photo of a month of 2026, B for the next
// one of that year, and so on. Letters and digits never meet, and every name starts VMR,
// so names and display numbers sort in the same order. How the program reads a name (its
// display name, its month) is the catalogue's rule (blanking/catalogue_rules.h).
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace imj {

struct YearMonth {
    int year = 0;   // e.g. 2026
    int month = 0;  // 1..12
};

// A name the program can see: 8.3 form, in upper case.
bool is_8_3_name(const std::string& name);

// The names of every entry of `dir`, whatever it is (a file, a folder, a FIFO, a link to
// nothing), in upper case: none of them may be given to a new photo, since the program
// sees names without regard to case.
std::set<std::string> taken_names(const std::filesystem::path& dir);

// The first numbered name whose display number no name in `taken` uses; nullopt when
// 001 to 999 are all in use.
std::optional<std::string> next_numbered_name(const std::set<std::string>& taken);
// The first month name for `when` whose display number is free; nullopt after Z.
std::optional<std::string> next_month_name(const std::set<std::string>& taken, YearMonth when);

// As the program lists the photo: "Photo - 001".
std::string display_name(const std::string& name);
// The month the program shows the photo in, when its name's fields name one (a year of
// 2000-2099 for the year field's two digits; the program matches them in any century).
std::optional<YearMonth> month_of(const std::string& name);

std::optional<YearMonth> parse_year_month(const std::string& text);  // "YYYY-MM"

}  // namespace imj
