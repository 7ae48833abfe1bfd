#include "host/headless/session_clocks.h"

#include <cerrno>
#include <ctime>

#include "win16/kernel.h"
#include "win16/runtime.h"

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
        // A relative sleep of the whole distance; the loop only mops up a millisecond lost
        // to the tick count's rounding.
        const DWORD ms = tick - now_tick;
        timespec pause{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
    }
}

}  // namespace win16::headless
