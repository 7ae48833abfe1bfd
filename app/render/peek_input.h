// The decoder's abort callback: tells it to stop when the user touches a key or the mouse.
#pragma once

#include <windows.h>

// Removes at most one keyboard and one mouse message (dropped, never dispatched). Input
// taken once the full-screen window's grace (wake_since, 1750 ms) is over sets input_seen
// and returns 1; otherwise 0. While the wake password dialog is open it takes nothing.
extern "C" WORD CALLBACK PEEK_INPUT();
