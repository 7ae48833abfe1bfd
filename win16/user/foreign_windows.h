// Top-level windows of the other programs of the session, seen here through stand-in
// records (foreign windows, never drawn by us). Each is confirmed with its own program
// before FindWindow names it; session_serving.cpp is the other side of that exchange.
#pragma once

#include "win16/types.h"

namespace win16::user {

// The first window of another program of the session with this class and title (either
// may be null: any); a stand-in handle, or null when there is none.
HWND find_session_window(LPCSTR class_name, LPCSTR title);

// For a stand-in: asks the owning program to bring its window to the top (there, in its
// own z-order; a minimised window stays minimised). True once it says it did; false for
// every other window.
bool raise_session_window(HWND hwnd);

}  // namespace win16::user
