// When the X server goes away (it ended, or the connection broke), Xlib calls its I/O error
// handler, on whichever connection noticed first, and ends the process. Ours first tells
// standard error, has the session end as Windows ends it (the program saves its changed
// settings then), and exits with code 0: the session is over, not the program broken.
#pragma once

#include <string>

namespace win16::sdl {

// `program_name` prefixes the message; `end_session` runs once, with no X call allowed in
// it. Replaces Xlib's default handler, which would exit at once.
void on_x_display_lost(std::string program_name, void (*end_session)());

}  // namespace win16::sdl
