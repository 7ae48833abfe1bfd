/*
 * Checks the mappings between key names, chords and typed characters for a US keyboard.
 * virtual_key resolves one name, parse_chord adds modifiers to it, and char_of_chord and
 * chord_for_char convert between a chord and its character. The last two are also checked against
 * each other over the printable ASCII range.
 */
#include <gtest/gtest.h>

#include "host/headless/keys.h"
#include "win16/messages.h"

namespace win16::headless {
namespace {

TEST(KeyNames, NamesAndTheirVirtualKeys) {
    const std::pair<const char*, WORD> cases[] = {
        {"F1", VK_F1},
        {"F12", VK_F12},
        {"SPACE", VK_SPACE},
        {"TAB", VK_TAB},
        {"RETURN", VK_RETURN},
        {"ESCAPE", VK_ESCAPE},
        {"BACK", VK_BACK},
        {"DELETE", VK_DELETE},
        {"HOME", VK_HOME},
        {"END", VK_END},
        {"LEFT", VK_LEFT},
        {"RIGHT", VK_RIGHT},
        {"UP", VK_UP},
        {"DOWN", VK_DOWN},
        {"A", 'A'},
        {"z", 'Z'},
        {"0", '0'},
        {"9", '9'},
        {"NUMPAD7", VK_NUMPAD0 + 7},
        {"return", VK_RETURN},
    };
    // Names match in either case: "z" gives the code of 'Z' and "return" that of "RETURN".
    for (const auto& [name, vk] : cases) {
        EXPECT_EQ(virtual_key(name), std::optional<WORD>(vk)) << name;
    }
    // Numbers must be in range and have no leading zero, so "F01" fails although "F1" works. "!"
    // can be typed through a chord but is not a key name.
    for (const char* bad : {"", "F0", "F13", "F01", "VK_F1", "AB", "ENTER", "NUMPAD10", "!"}) {
        EXPECT_FALSE(virtual_key(bad)) << bad;
    }
}

TEST(KeyNames, ChordsTakeModifiersInAnyOrder) {
    // The flags after the key are Alt, Shift and Control, in that order.
    EXPECT_EQ(parse_chord("ALT+SHIFT+TAB"), (KeyChord{VK_TAB, true, true, false}));
    EXPECT_EQ(parse_chord("shift+alt+tab"), (KeyChord{VK_TAB, true, true, false}));
    EXPECT_EQ(parse_chord("CTRL+ESCAPE"), (KeyChord{VK_ESCAPE, false, false, true}));
    EXPECT_FALSE(parse_chord("ALT+"));
    EXPECT_FALSE(parse_chord("ALT"));  // a modifier alone is not a chord
    EXPECT_FALSE(parse_chord("WIN+A"));
    EXPECT_FALSE(parse_chord("+A"));
}

TEST(KeyNames, CharactersTypedByChords) {
    struct Case {
        KeyChord chord;
        char ch;
    };
    // A result of 0 means that the chord types no character. Control with a letter gives its place
    // in the alphabet, so Ctrl+C is 3.
    const Case cases[] = {
        {{'A'}, 'a'},
        {{'A', false, true}, 'A'},
        {{'A', true}, 'a'},  // Alt+A types 'a' as a system character (menu mnemonics)
        {{'C', false, false, true}, '\x03'},
        {{'1'}, '1'},
        {{'1', false, true}, '!'},
        {{VK_SPACE}, ' '},
        {{VK_RETURN}, '\r'},
        {{VK_ESCAPE}, '\x1b'},
        {{VK_BACK}, '\b'},
        {{VK_TAB}, '\t'},
        {{VK_F1}, 0},
        {{VK_LEFT}, 0},
        {{VK_DELETE}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(char_of_chord(c.chord), c.ch) << "vk " << c.chord.vk;
    }
}

// What a US keyboard types must round-trip: the chord for a character types that character.
TEST(KeyNames, EveryPrintableAsciiCharacterRoundTrips) {
    // The range stops at '~' (0x7E), since 0x7F is a control character.
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        const auto chord = chord_for_char(static_cast<char>(ch));
        // The chord is dereferenced next, so the test has to end here if there is none.
        ASSERT_TRUE(chord) << "char " << ch;
        EXPECT_EQ(char_of_chord(*chord), static_cast<char>(ch)) << "char " << static_cast<char>(ch);
    }
    EXPECT_FALSE(chord_for_char('\xe9'));
    EXPECT_FALSE(chord_for_char('\n'));
}

}  // namespace
}  // namespace win16::headless
