// SDL's keys as Windows 3.1 numbered them; punctuation through the shared US table.
#include <gtest/gtest.h>

#include "host/sdl/sdl_keys.h"
#include "win16/messages.h"

namespace {

TEST(SdlKeys, KeysBecomeTheirWindowsVirtualKeys) {
    const struct {
        SDL_Keycode key;
        WORD vk;
    } cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_7, '7'},
        {SDLK_F12, VK_F12},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, VK_NUMPAD0 + 9},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_SEMICOLON, 0xBA},
        {SDLK_EQUALS, 0xBB},
        {SDLK_SLASH, 0xBF},
        {SDLK_BACKQUOTE, 0xC0},
        {SDLK_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, 0xDC},
        {SDLK_QUOTE, 0xDE},
        // Shifted characters are no keys of their own; nor is what Windows 3.1 lacked.
        {SDLK_COLON, 0},
        {SDLK_EXCLAIM, 0},
        {SDLK_F13, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win16::sdl::virtual_key_of(c.key), c.vk) << "SDL key " << c.key;
    }
}

}  // namespace
