// The photo catalogue: the .IMJ files of the program's directory, read once at start-up
// into app.photo_names, and the settings dialog's photo list that shows them.
#pragma once

#include <windows.h>

constexpr int PHOTO_LIST_ID = 2018;

// Fills the catalogue from a listing of program_dir and the dialog's photo list with the
// display names. Each list item carries its catalogue index as item data, because the
// display names need not sort as the file names do; the item whose data is photo_index
// is selected.
void fill_photo_catalogue(HWND dialog);
