// When the X server goes away (it ended, or the connection broke), Xlib calls its I/O error
// handler, on whichever connection noticed first, and ends the process. Ours first tells
// standard error, has the session end as Windows ends it (the program saves its changed
// settings then), and exits with code 0: the session is over, not the program broken.
//
// A protocol error (a request about a window that another client, such as a window manager
// starting up, unmapped or destroyed a moment before) goes to Xlib's error handler, whose
// default prints it and ends the process: the locked screen with it. Ours carries on, naming
// on standard error only the errors no such race explains.
#pragma once

#include <string>

namespace win16::sdl {

// `program_name` prefixes the message; `end_session` runs once, with no X call allowed in
// it. Replaces Xlib's default handlers, which would exit at once.
void on_x_display_lost(std::string program_name, void (*end_session)());

}  // namespace win16::sdl
