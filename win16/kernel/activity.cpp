// The activity service: a host reports input anywhere on the desktop; the activity hook
// module takes the report. Atomic, because a host may notice input on a thread of its own.

#include <atomic>

#include "win16/runtime.h"

namespace win16 {

namespace {
std::atomic<bool> activity_seen{false};
void (*activity_drain)() = nullptr;
}  // namespace

void report_activity() { activity_seen.store(true); }

bool take_activity() { return activity_seen.exchange(false); }

void set_activity_drain(void (*drain)()) { activity_drain = drain; }

void drain_activity() {
    if (activity_drain) activity_drain();
}

}  // namespace win16
