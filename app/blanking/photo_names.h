// What the program makes of a catalogue entry's file name: the list text and the photo path.
#pragma once

#include <windows.h>

#include "shell/app_state.h"

// "Photo - " followed by at most three characters of the slot's name from position 3
// (ABC001.IMJ gives "Photo - 001"). A slot outside the catalogue gives the prefix alone.
void photo_display_name(int slot, char (&out)[DISPLAY_NAME_SIZE]);

// program_dir followed by the file name of catalogue entry `index`; an index that names
// no stored photo gives program_dir alone. A path too long for the buffer comes back
// empty rather than cut short, so it never names some other file.
void photo_path(int index, char (&path)[TEXT_SIZE]);
