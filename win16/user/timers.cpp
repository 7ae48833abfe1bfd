// SetTimer and KillTimer: a pool of 16 timers, as Win16 had. A timer is a
// due tick, not a queued message, so at most one WM_TIMER of it is ever pending.
#include <algorithm>

#include "user/delivery.h"
#include "user/wm_state.h"

namespace win16::user {

namespace {

// Win16 timers ran off the 55 ms hardware tick: nothing came sooner than that.
constexpr UINT kShortestPeriod = 55;

bool is_due(const Timer& t, DWORD tick) { return static_cast<std::int32_t>(tick - t.due) >= 0; }

bool timer_matches(const Timer& t, HWND filter, UINT first, UINT last) {
    if (filter && t.hwnd != filter) return false;
    return in_range(WM_TIMER, first, last);
}

Timer* find_timer(HWND hwnd, UINT id) {
    for (Timer& t : wm_state().timers) {
        if (t.hwnd == hwnd && t.id == id) return &t;
    }
    return nullptr;
}

}  // namespace

std::optional<DWORD> next_timer_deadline(HWND filter, UINT first, UINT last) {
    std::optional<DWORD> best;
    DWORD tick = now();
    for (const Timer& t : wm_state().timers) {
        if (!timer_matches(t, filter, first, last)) continue;
        // Compare as distances from now so that the wrap of the tick count does not matter.
        if (!best || static_cast<std::int32_t>(t.due - tick) < static_cast<std::int32_t>(*best - tick)) best = t.due;
    }
    return best;
}

bool take_due_timer(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    DWORD tick = now();
    Timer* chosen = nullptr;
    for (Timer& t : wm_state().timers) {
        if (!timer_matches(t, filter, first, last) || !is_due(t, tick)) continue;
        // The timer that has waited longest comes first; among equals, the older timer.
        if (!chosen || static_cast<std::int32_t>(t.due - chosen->due) < 0) chosen = &t;
    }
    if (!chosen) return false;
    *msg = MSG{};
    msg->hwnd = chosen->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = static_cast<WPARAM>(chosen->id);
    msg->lParam = reinterpret_cast<LPARAM>(chosen->proc);
    if (remove) {
        // Periods that passed while the message waited are merged into this one; the timer
        // keeps its rhythm.
        while (is_due(*chosen, tick)) chosen->due += chosen->period;
    }
    return true;
}

void kill_window_timers(HWND hwnd) {
    auto& timers = wm_state().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

}  // namespace win16::user

using namespace win16::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc) {
    WmState& s = wm_state();
    if (hwnd && !find(hwnd)) return 0;
    UINT period = std::max(elapse_ms, kShortestPeriod);
    if (hwnd) {
        if (Timer* existing = find_timer(hwnd, id)) {
            // Setting a timer again restarts it with the new period and procedure.
            existing->period = period;
            existing->proc = proc;
            existing->due = now() + period;
            return id != 0 ? id : 1;
        }
    }
    if (s.timers.size() >= kTimerPool) return 0;
    Timer t;
    t.hwnd = hwnd;
    t.period = period;
    t.proc = proc;
    t.due = now() + period;
    if (hwnd) {
        t.id = id;
    } else {
        // A timer without a window is named by the id SetTimer hands back.
        do {
            t.id = s.next_system_timer_id++;
            if (s.next_system_timer_id == 0) s.next_system_timer_id = 0x7F00;
        } while (t.id == 0 || find_timer(HWND{}, t.id));
    }
    s.timers.push_back(t);
    return t.id != 0 ? t.id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& timers = wm_state().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
