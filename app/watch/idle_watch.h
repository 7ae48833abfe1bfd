// The one-second timer's work: the idle watch that starts blanking, and the photo cycle
// while blanked.
#pragma once

#include <windows.h>

// 1 when the active window belongs to a DOS application, else 0 (also when the system
// cannot tell).
BOOL dos_box_active();

// One tick of timer 1: while blanked in a cycling mode, the next photo when it is due;
// while not blanking and enabled, the idle watch.
void timer_tick();
