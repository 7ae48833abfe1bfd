// What the photo catalogue takes in and what it reads from a photo's name. The program fills
// its catalogue by these rules and the imj tool lists a folder by them, so that the two
// agree. Which host files are seen at all, and under which names, is the DOS view's to say
// (win16's kernel): the catalogue takes what DlgDirList lists of PHOTO_PATTERN and
// PHOTO_FILE_TYPE in the program directory, in the list box's order.
#pragma once

#include <windows.h>

constexpr int MAX_PHOTOS = 1000;
constexpr int PHOTO_NAME_SIZE = 13;    // an 8.3 name and its terminating zero
constexpr int DISPLAY_NAME_SIZE = 12;  // "Photo - " and three characters of the name

constexpr char PHOTO_PATTERN[] = "*.IMJ";
// Read-only photos (copied from a CD, say) are photos too: DDL_READONLY lists them beside
// the read-write ones, still without directories or drives.
constexpr UINT PHOTO_FILE_TYPE = DDL_READONLY;

// What becomes of the next listed name, `length` characters long, once `stored` names are
// in the catalogue: it is stored, it is left out (no slot can hold it), or the catalogue is
// full and the rest of the listing is left out.
constexpr int PHOTO_TAKEN = 0;
constexpr int PHOTO_NAME_UNFIT = 1;
constexpr int PHOTO_CATALOGUE_FULL = 2;
int catalogue_take(int stored, int length);

// "Photo - " followed by at most three characters of the name from position 3
// (ABC001.IMJ gives "Photo - 001").
void photo_display_text(LPCSTR name, char (&out)[DISPLAY_NAME_SIZE]);

// The photo-of-the-month fields of a name, counted from its end: the year field is the two
// characters 8 and 7 places before the end, the month field the two 6 and 5 places before it
// (the last four characters of the base name, with ".IMJ"). Each is read as a decimal number:
// leading blanks skipped, an optional sign, digits up to the first other character, no
// digits giving 0. FALSE for a name shorter than 8 characters, which has no fields.
BOOL photo_month_fields(LPCSTR name, int* year_field, int* month_field);

// Whether the name is a photo of that month (1 to 12) of that year: its month field is the
// month and its year field the year's last two digits (9403 is March 1994, 2612 December
// 2026, so the rule goes on working after 1999).
BOOL photo_of_month(LPCSTR name, int year, int month);
