// The characters keys make: what the host said a key typed, or a US layout otherwise.
#pragma once

#include "win16/types.h"

namespace win16::user {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
};

// What a key press types: the character the host reported, else the layout's; 0xFF for
// nothing. It travels with the queued WM_KEYDOWN.
BYTE key_character(WORD vk, char ch, KeyModifiers modifiers);
// The key message was taken from the queue: TranslateMessage will make this character.
void remember_key_character(WORD vk, BYTE character);
// The character TranslateMessage makes for a key, 0 for none.
BYTE character_for_key(WPARAM vk);

}  // namespace win16::user
