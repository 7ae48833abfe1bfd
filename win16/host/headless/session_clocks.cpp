#include "host/headless/session_clocks.h"

#include <poll.h>

#include "win16/kernel.h"
#include "win16/runtime.h"
#include "win16/session.h"

namespace win16::headless {

DWORD VirtualSessionClock::now() { return GetTickCount(); }

void VirtualSessionClock::reach(DWORD tick) {
    const DWORD now_tick = GetTickCount();
    if (!tick_reached(now_tick, tick)) {
        advance_virtual_clock(tick - now_tick);
    }
}

DWORD RealSessionClock::now() { return GetTickCount(); }

void RealSessionClock::reach(DWORD tick) {
    for (;;) {
        const DWORD now_tick = GetTickCount();
        if (tick_reached(now_tick, tick)) {
            return;
        }
        // One sleep of the whole distance (the loop only mops up a millisecond lost to the
        // tick count's rounding), cut short by a request from another program of the session,
        // which the window manager serves as soon as the program looks at its queue again.
        const DWORD ms = tick - now_tick;
        pollfd request{session::request_fd(), POLLIN, 0};
        const int ready = ::poll(&request, request.fd >= 0 ? 1 : 0, static_cast<int>(ms));
        if (ready > 0) {
            return;
        }
    }
}

}  // namespace win16::headless
