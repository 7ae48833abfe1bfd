// GetLocalTime: the program's one way to the calendar, so a date the host fixes reaches it.

#include "win16/kernel.h"
#include "win16/runtime.h"

namespace {

// 0 for Sunday, for a date of the Gregorian calendar.
WORD day_of_week(int year, int month, int day) {
    static const int month_offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    const int days = year + year / 4 - year / 100 + year / 400 + month_offsets[(month - 1) % 12] + day;
    return static_cast<WORD>(days % 7);
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
    if (!time) return;
    const win16::LocalTime now = win16::local_time();
    *time = SYSTEMTIME{static_cast<WORD>(now.year),
                       static_cast<WORD>(now.month),
                       day_of_week(now.year, now.month, now.day),
                       static_cast<WORD>(now.day),
                       static_cast<WORD>(now.hour),
                       static_cast<WORD>(now.minute),
                       static_cast<WORD>(now.second),
                       0};
}
