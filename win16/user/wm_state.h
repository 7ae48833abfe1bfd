// The window manager's state beyond the window table: the message queue, timers, focus,
// activation, capture and the cursor. One per process: one task, one thread.
#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <optional>

#include "win16/inspect.h"
#include "win16/types.h"

namespace win16::user {

// Which keys and buttons are down, one bit each, indexed by virtual key.
using KeyState = std::bitset<256>;

struct QueuedMessage {
    MSG msg{};
    WORD character = 0;  // a key press: what it types (see keyboard_chars.h)
    KeyState keys;       // input: the key state as it was when the input happened
};

struct Timer {
    HWND hwnd;
    UINT id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;  // tick at which the next WM_TIMER may be delivered
};

constexpr std::size_t kTimerPool = 16;

struct CursorState {
    int show_count = 0;  // the cursor is visible while this is 0 or more
    HCURSOR current;
    POINT pos{0, 0};
};

struct ButtonClick {
    UINT message = 0;  // the button-down message of the last click
    HWND hwnd;
    DWORD time = 0;
    POINT pt{0, 0};
};

struct WmState {
    std::deque<QueuedMessage> posted;  // PostMessage
    std::deque<QueuedMessage> input;   // routed keyboard and mouse input
    bool quit_pending = false;
    int quit_code = 0;

    std::deque<Timer> timers;  // at most kTimerPool
    UINT next_system_timer_id = 0x7F00;

    HWND focus;
    HWND active;
    HWND capture;
    HWND previous_active;  // restored when the DOS box stops being active
    HWND dos_box;

    CursorState cursor;
    ButtonClick last_click;
    WORD chars_for_keys[256]{};  // the character a key made when the host pressed it
    bool keys_down[256]{};       // the key state as input arrives from the host
    // The key state as of the input message last taken from the queue: what GetKeyState
    // answers, so that a program sees Shift held for the Tab it is handling even when the
    // host has already reported Shift released.
    KeyState keys_read;

    int next_default_position = 0;  // cascade slot of the next CW_USEDEFAULT window
    std::function<void(const inspect::Delivery&)> observer;
    int modal_depth = 0;
    int beeps = 0;
    bool alt_alone = false;  // Alt went down and no other key since: its release opens the menu
    // Where a window being moved would go, shown as an outline until the move ends.
    std::optional<RECT> drag_outline;
};

WmState& wm_state();
void reset_classes();

}  // namespace win16::user
