// The tick clock behind GetTickCount: the system's milliseconds since boot, or a virtual
// count that only hosts and tests move.

#include <ctime>

#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

enum class ClockSource { Real, Virtual };

// Real unless a host or test asks otherwise: a run on a desktop must see real time.
ClockSource clock_source = ClockSource::Real;
DWORD virtual_tick = 0;

DWORD real_tick() {
    // CLOCK_BOOTTIME keeps counting while the machine sleeps and never steps back.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    return static_cast<DWORD>(ms);  // wraps every 49.7 days, as Windows' count did
}

}  // namespace

void use_real_clock() { clock_source = ClockSource::Real; }

void use_virtual_clock(DWORD start_tick) {
    clock_source = ClockSource::Virtual;
    virtual_tick = start_tick;
}

bool clock_is_virtual() { return clock_source == ClockSource::Virtual; }

// Unsigned arithmetic: advancing past 2^32 - 1 wraps to small values, as the real count does.
void advance_virtual_clock(DWORD ms) { virtual_tick += ms; }

void set_virtual_clock(DWORD tick) { virtual_tick = tick; }

}  // namespace win16

DWORD GetTickCount() { return win16::clock_is_virtual() ? win16::virtual_tick : win16::real_tick(); }
