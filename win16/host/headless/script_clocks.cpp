#include "host/headless/script_clocks.h"

#include <poll.h>

#include <cerrno>

#include "win16/kernel.h"
#include "win16/runtime.h"
#include "win16/session.h"

namespace win16::headless {

DWORD VirtualScriptClock::now() { return GetTickCount(); }

bool VirtualScriptClock::reach(DWORD tick, Interrupt) {
    const DWORD now_tick = GetTickCount();
    if (!tick_reached(now_tick, tick)) {
        advance_virtual_clock(tick - now_tick);
    }
    return true;
}

DWORD RealScriptClock::now() { return GetTickCount(); }

bool RealScriptClock::reach(DWORD tick, Interrupt interrupt) {
    for (;;) {
        const DWORD now_tick = GetTickCount();
        if (tick_reached(now_tick, tick)) {
            return true;
        }
        // One sleep for the whole distance; the loop only mops up a millisecond lost to the
        // tick count's rounding. A negative descriptor (no session) makes poll a plain sleep.
        const DWORD ms = tick - now_tick;
        pollfd requests{interrupt == Interrupt::ByRequests ? session::request_fd() : -1, POLLIN, 0};
        const int ready = ::poll(&requests, 1, static_cast<int>(ms));
        if (ready > 0 && (requests.revents & POLLIN) != 0) {
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            return false;  // cannot sleep: let the caller look again rather than spin here
        }
    }
}

}  // namespace win16::headless
