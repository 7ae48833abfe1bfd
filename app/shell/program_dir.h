// The program's directory, from the path of its own file.
#pragma once

#include <windows.h>

// Cuts a full path after its last backslash or colon: C:\APPS\PROG.EXE gives C:\APPS\ and
// C:PROG.EXE gives C:. A path with neither becomes the empty text.
void cut_to_directory(LPSTR path);

// Sets program_dir from the module file name of h_instance.
void read_program_dir();
