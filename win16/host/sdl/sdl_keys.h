// SDL keys to Windows virtual keys: a pure table, so the window manager never sees SDL.
#pragma once

#include <SDL2/SDL_keycode.h>

#include "win16/types.h"

namespace win16::sdl {

// 0 for a key Windows 3.1 had no virtual key for.
WORD virtual_key_of(SDL_Keycode key);

}  // namespace win16::sdl
