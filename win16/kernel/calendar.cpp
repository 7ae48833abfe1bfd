// The calendar: local date and time from the C runtime, with a date the headless host can
// fix so scripted runs see the same month every time.

#include <ctime>
#include <optional>

#include "win16/runtime.h"

namespace win16 {

namespace {
std::optional<LocalTime> fixed_date;
}

LocalTime local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    LocalTime result{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
    if (fixed_date) {
        // The date stays where it was put; the time of day keeps running.
        result.year = fixed_date->year;
        result.month = fixed_date->month;
        result.day = fixed_date->day;
    }
    return result;
}

void set_local_date(std::optional<LocalTime> date) { fixed_date = date; }

}  // namespace win16
