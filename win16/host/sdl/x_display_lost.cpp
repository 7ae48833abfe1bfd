#include "host/sdl/x_display_lost.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>

namespace win16::sdl {

namespace {

std::string name_for_messages;
void (*session_end)() = nullptr;

int display_lost(Display* display) {
    static bool ending = false;
    if (ending) {
        // Lost again while the session ended (another connection of ours noticed too):
        // whatever the end had still to do cannot be done now.
        std::fflush(stdout);
        _exit(0);
    }
    ending = true;
    std::fprintf(stderr,
                 "%s: the X display %s went away: ending as at the end of a Windows session (changed settings "
                 "are saved)\n",
                 name_for_messages.c_str(), display ? DisplayString(display) : "");
    std::fflush(stderr);
    if (session_end) session_end();
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit(): destructors and atexit handlers would talk to the server that is gone.
    _exit(0);
}

// A window gone, or one not (or no longer) viewable when its focus or stacking was asked
// for: what happens when another client acts on our windows at the same moment.
bool raced(const XErrorEvent& error) {
    if (error.error_code == BadWindow || error.error_code == BadDrawable) return true;
    return error.error_code == BadMatch &&
           (error.request_code == X_SetInputFocus || error.request_code == X_ConfigureWindow);
}

int protocol_error(Display* display, XErrorEvent* error) {
    if (raced(*error)) return 0;
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error ignored: %s (request %d.%d)\n", name_for_messages.c_str(), text,
                 error->request_code, error->minor_code);
    return 0;
}

}  // namespace

void on_x_display_lost(std::string program_name, void (*end_session)()) {
    name_for_messages = std::move(program_name);
    session_end = end_session;
    XSetIOErrorHandler(display_lost);
    XSetErrorHandler(protocol_error);
}

}  // namespace win16::sdl
