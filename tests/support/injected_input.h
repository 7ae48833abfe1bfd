// A person's keys and clicks, handed to the window manager as the host would hand them over.
// For tests that link win16.
#pragma once

#include <windows.h>

#include "win16/host.h"
#include "win16/inspect.h"

namespace vmr_test {

// Key down and up, as a person types it, into the queue.
inline void press(WORD vk, bool alt = false) {
    win16::host::InputEvent event;
    event.kind = win16::host::InputKind::KeyDown;
    event.vk = vk;
    event.alt = alt;
    win16::user::inject_input(event);
    event.kind = win16::host::InputKind::KeyUp;
    win16::user::inject_input(event);
}

// The pointer moved to `at` (screen), the left button pressed and let go there.
inline void click_at(POINT at) {
    win16::host::InputEvent event;
    event.pt = at;
    event.kind = win16::host::InputKind::MouseMove;
    win16::user::inject_input(event);
    event.kind = win16::host::InputKind::ButtonDown;
    win16::user::inject_input(event);
    event.kind = win16::host::InputKind::ButtonUp;
    win16::user::inject_input(event);
}

inline POINT centre_of(const RECT& r) {
    return POINT{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
}

}  // namespace vmr_test
