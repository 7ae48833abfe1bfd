// The program's clock and its one tick test. A tick is the 32-bit millisecond count; a
// stored tick of 0 means that the reference is not set.
#pragma once

#include <windows.h>

// The current tick. Never 0, so that a reference taken from it always counts as set.
DWORD tick_count();

// Whether `interval` milliseconds have passed since `reference`. An unset reference counts
// as elapsed at once; an elapsed test clears the reference, and the caller re-arms it.
BOOL interval_elapsed(DWORD& reference, DWORD interval);
