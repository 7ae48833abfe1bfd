// The contract between the window manager and a host (headless or SDL). A host supplies
// input, time and presentation; USER turns input into messages and asks the host to wait.
#pragma once

#include <optional>
#include <string>

#include "win16/types.h"

namespace win16::host {

enum class InputKind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp };
enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    WORD vk = 0;  // virtual key for KeyDown/KeyUp
    char ch = 0;  // Char: the character; KeyDown: what the key types (Windows-1252)
    // KeyDown: `ch` is what the desktop's keyboard layout made of the key, 0 when it types
    // nothing. Otherwise a 0 leaves it to USER, which types as a US keyboard does.
    bool typed_by_layout = false;
    bool alt = false;  // Alt held: the key is a system key
    bool shift = false;
    bool control = false;
    POINT pt{0, 0};  // screen coordinates for mouse events
    MouseButton button = MouseButton::Left;
};

enum class PollPoint { Decode, Transition };

class Host {
public:
    virtual ~Host() = default;

    // Called by GetMessage when nothing is queued or due. Blocks until input has been
    // injected (through win16::user::inject_input), a message may have been posted, or the
    // tick count has reached `deadline`. Never busy-waits. A deadline that is not after the
    // current tick (PeekMessage passes GetTickCount()) asks only for a poll: hand over
    // pending input and return at once, without blocking or moving the clock.
    virtual void wait(std::optional<DWORD> deadline) = 0;

    // A module's moment to let the outside world act (the decoder's abort callback, a
    // transition frame). The headless host runs its `at decode` / `at transition` commands.
    virtual void poll(PollPoint point) = 0;

    // A module's pause of `ms` milliseconds of host time (a transition's frame rate).
    virtual void sleep(DWORD ms) = 0;

    // Surfaces changed and are finished: show them (SDL) or nothing (headless).
    virtual void present() = 0;

    // Where the pointer is in screen coordinates, wherever it is on the desktop (over other
    // programs' windows too), or nullopt when the host knows only the input it handed over.
    virtual std::optional<POINT> pointer_position() { return std::nullopt; }

    // The X display this host shows on (":0"), for a module that watches the desktop's
    // input itself; empty when the host shows on no X display.
    virtual std::string x_display_name() const { return {}; }

    // The cursor's shape changed while the program may be busy: show it now, since the next
    // wait may come only once a long operation is over (SDL). Nothing by default.
    virtual void cursor_changed() {}

    // The desktop behind the windows was painted anew (a new wallpaper). A host that shows
    // the desktop itself takes it from there. Nothing by default.
    virtual void desktop_changed() {}
};

void install(Host* host);
Host& current();
bool installed();

}  // namespace win16::host
