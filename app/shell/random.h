// The program's one pseudo-random generator: photo and transition choices draw from it.
#pragma once

#include <windows.h>

// Seeding with a 16-bit value sets the whole state to it.
void seed_random(WORD seed);
// The next draw, 0 to 32767.
WORD next_random();
