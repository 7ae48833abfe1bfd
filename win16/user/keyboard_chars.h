// The characters keys make: what the host said a key typed, or a US layout otherwise.
#pragma once

#include "win16/types.h"

namespace win16::user {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
};

// Remembers the character the host reported for a key press (0: work it out from the key).
void remember_key_character(WORD vk, char ch, KeyModifiers modifiers);
// The character TranslateMessage makes for a key, 0 for none.
BYTE character_for_key(WPARAM vk);

}  // namespace win16::user
