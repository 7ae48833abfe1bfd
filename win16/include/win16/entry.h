// The program executable links the win16_entry library, whose main() starts the runtime,
// and defines its image under this name:
//
//     #include "win16/entry.h"
//     extern const ProgramImage win16_program_image = {"QUILN", ..., WinMain};
//
// main() reads the host options, mounts the directories, sets up the display, the clock
// and the host, binds the image's imports, calls WinMain and returns what it returned.
#pragma once

#include "win16/module.h"

extern const ProgramImage win16_program_image;
