// The photo of the month. A name's year field holds the year's last two digits, so the
// rule keeps working after 1999 (9403 is March 1994, 2612 December 2026).
#include "blanking/photo_choice.h"
#include "shell/app_state.h"

namespace {

constexpr int FIELD_SIZE = 3;  // two characters and the terminating zero

// The decimal value of a field: leading blanks skipped, an optional sign, then digits up
// to the first other character; no digits give 0.
int field_value(LPCSTR field) {
    while (*field == ' ' || *field == '\t') ++field;
    int sign = 1;
    if (*field == '+' || *field == '-') {
        if (*field == '-') sign = -1;
        ++field;
    }
    int value = 0;
    for (; *field >= '0' && *field <= '9'; ++field) value = value * 10 + (*field - '0');
    return sign * value;
}

// The two characters of `name` starting at `start`, as a field.
int field_at(LPCSTR name, int start) {
    char field[FIELD_SIZE] = {name[start], name[start + 1], '\0'};
    return field_value(field);
}

}  // namespace

std::int16_t month_photo_index() {
    SYSTEMTIME today;
    GetLocalTime(&today);
    const int month = today.wMonth;
    const int year_digits = today.wYear % 100;
    for (int slot = 0; slot < MAX_PHOTOS && app.photo_names[slot][0] != '\0'; ++slot) {
        LPCSTR name = app.photo_names[slot];
        const int length = lstrlen(name);
        if (length < 8) continue;  // too short to hold the fields
        if (field_at(name, length - 6) == month && field_at(name, length - 8) == year_digits) {
            return static_cast<std::int16_t>(slot);
        }
    }
    return 0;
}
