// How messages reach window procedures, and the queue operations USER itself uses.
#pragma once

#include <optional>

#include "user/window.h"

namespace win16::user {

// Calls the window's procedure (telling the observer first). 0 for a window that is gone.
LRESULT deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool posted = false);

// Queues routed input for the window; false when the input queue is full.
bool queue_input(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, WORD character = 0);
// Drops queued and posted messages of a window that is being destroyed.
void forget_messages(HWND hwnd);

// Timers (timers.cpp).
std::optional<DWORD> next_timer_deadline(HWND filter, UINT first, UINT last);
bool take_due_timer(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
void kill_window_timers(HWND hwnd);

// Paint (paint.cpp): the first window that waits for WM_PAINT, parents before children.
HWND window_needing_paint(HWND filter);

// True when `message` lies in the GetMessage/PeekMessage range (0, 0 meaning all).
bool in_range(UINT message, UINT first, UINT last);

DWORD now();

}  // namespace win16::user
