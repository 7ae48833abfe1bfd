/*
 * Works on counts and name text alone, without touching app state or files. photo_of_month builds
 * on photo_month_fields, which cuts two fixed fields out of the name's end and reads each through
 * field_value. The exported functions that take a name treat null as an empty one.
 */
#include "blanking/catalogue_rules.h"

namespace {

constexpr int DISPLAY_NUMBER_START = 3;
constexpr int DISPLAY_NUMBER_LENGTH = 3;
constexpr int YEAR_FIELD_FROM_END = 8;
constexpr int MONTH_FIELD_FROM_END = 6;

int length_of(LPCSTR text) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// The decimal value of the two characters of `name` from `start`.
int field_value(LPCSTR name, int start) {
    // For ABCD2612.IMJ, 12 characters long, the year field starts at 4 ("26") and the month field
    // at 6 ("12"). The copy's own zero stops the digit loop after two characters.
    const char field[3] = {name[start], name[start + 1], '\0'};
    const char* at = field;
    while (*at == ' ' || *at == '\t') ++at;
    int sign = 1;
    if (*at == '+' || *at == '-') {
        if (*at == '-') sign = -1;
        ++at;
    }
    int value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) value = value * 10 + (*at - '0');
    return sign * value;
}

}  // namespace

int catalogue_take(int stored, int length) {
    // The full test comes first, so a full catalogue ends the listing even when the next name is
    // unfit.
    if (stored >= MAX_PHOTOS) return PHOTO_CATALOGUE_FULL;
    if (length < 1 || length >= PHOTO_NAME_SIZE) return PHOTO_NAME_UNFIT;
    return PHOTO_TAKEN;
}

void photo_display_text(LPCSTR name, char (&out)[DISPLAY_NAME_SIZE]) {
    static const char PREFIX[] = "Photo - ";
    int at = 0;
    for (; PREFIX[at] != '\0'; ++at) out[at] = PREFIX[at];
    const int length = name != nullptr ? length_of(name) : 0;
    // The 8-character prefix, three characters and the zero fill `out` exactly; a shorter name
    // just stops early.
    for (int i = DISPLAY_NUMBER_START; i < length && i < DISPLAY_NUMBER_START + DISPLAY_NUMBER_LENGTH; ++i) {
        out[at++] = name[i];
    }
    out[at] = '\0';
}

BOOL photo_month_fields(LPCSTR name, int* year_field, int* month_field) {
    const int length = name != nullptr ? length_of(name) : 0;
    if (length < YEAR_FIELD_FROM_END) return FALSE;
    *year_field = field_value(name, length - YEAR_FIELD_FROM_END);
    *month_field = field_value(name, length - MONTH_FIELD_FROM_END);
    return TRUE;
}

BOOL photo_of_month(LPCSTR name, int year, int month) {
    int year_field = 0;
    int month_field = 0;
    if (!photo_month_fields(name, &year_field, &month_field)) return FALSE;
    // For 2005, year % 100 is 5, which matches a field "05" because that is read as a number.
    return month_field == month && year_field == year % 100 ? TRUE : FALSE;
}
