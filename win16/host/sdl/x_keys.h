// Keys as the X server reports them, in Windows' terms. They are read from X's own key
// events, not SDL's: SDL makes up key presses and releases of its own whenever one of its
// windows gains or loses the focus (as every window it shows does without a window
// manager), and it takes the right Alt key of a layout with AltGr for Alt.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <optional>

#include "win16/types.h"

namespace win16::sdl {

struct XKey {
    bool down = false;
    WORD vk = 0;  // 0 for a key Windows 3.1 had no virtual key for (AltGr itself, a key a layout added)
    // As they stand once the key is down or up. AltGr is none of them.
    bool alt = false;
    bool shift = false;
    bool control = false;
    // What a press types where SDL's text cannot say: an Alt chord's character (the key's
    // symbol in the layout, shifted or not), a Ctrl chord's control character (or nothing,
    // '\0'), and what Enter, Esc, Backspace and Tab type. nullopt when what it types is the
    // text SDL reports for the press.
    std::optional<char> typed;
};

// The key of an X KeyPress or KeyRelease event, or nullopt for any other event.
std::optional<XKey> key_of(const SDL_SysWMmsg& message);

}  // namespace win16::sdl
