// The input that stops a transition: a key press other than F1, a button press, pointer
// motion. Key releases, characters and F1 stay queued for the program, in their order: a
// release wakes nothing, and F1 has a rule of its own on the full-screen window (it starts
// the grace again rather than waking the screen).
#include "input_stop.h"

#include <windows.h>

#include "host_services.h"

namespace dravelt {

namespace {

// Mouse messages, in the client area and outside it alike, come as motion and then down,
// up and double click for each of the three buttons: a release is every third from the
// first down.
bool pointer_input(UINT message, UINT motion) {
    constexpr UINT kMessagesPerKind = 10;
    if (message < motion || message >= motion + kMessagesPerKind) return false;
    return (message - motion) % 3 != 2;
}

bool stops_transition(const MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) return msg.wParam != VK_F1;
    return pointer_input(msg.message, WM_MOUSEMOVE) || pointer_input(msg.message, WM_NCMOUSEMOVE);
}

}  // namespace

// Everything of the kind goes, not only the first: what is left would wake the screen on
// its own, or land in the password field that may open next; the caller posts the one key
// that wakes the screen.
bool take_stopping_input() {
    bool taken = false;
    MSG message;
    while (take_queued_input(&stops_transition, &message)) taken = true;
    return taken;
}

}  // namespace dravelt
