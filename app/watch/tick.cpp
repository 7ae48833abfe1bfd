#include "watch/tick.h"

DWORD tick_count() {
    // The one millisecond in 2^32 when the count reads 0 is reported as 1: a reference
    // taken then must not look unset.
    DWORD now = GetTickCount();
    return now == 0 ? 1 : now;
}

BOOL interval_elapsed(DWORD& reference, DWORD interval) {
    if (reference == 0) return 1;
    // Unsigned subtraction gives the time since the reference across the wrap of the count.
    DWORD since = tick_count() - reference;
    if (since < interval) return 0;
    reference = 0;
    return 1;
}
