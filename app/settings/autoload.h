// The Autoload box: the program's path put on, or taken off, the LOAD line of WIN.INI.
#pragma once

#include <windows.h>

// Runs on every click of box 2016 of `dialog`: edits the LOAD line, sets the box where
// the line changed, and writes AUTOLOAD at once.
void autoload_command(HWND dialog);
