/*
 * Checks the event sequences that key_events, typing_events and button_events build for a key
 * chord, a text or a mouse button. The tests render a sequence into one line of text with describe
 * and compare it whole, so a missing, extra or misplaced event shows up as well as a wrong
 * modifier or position. Only the returned events are looked at; nothing is injected.
 */
#include <gtest/gtest.h>

#include "host/headless/input_events.h"
#include "win16/messages.h"

namespace win16::headless {
namespace {

using host::InputEvent;
using host::InputKind;

// A compact picture of an event sequence: "v12 kd" reads as KeyDown of vk 12, and so on.
std::string describe(const std::vector<InputEvent>& events) {
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty()) {
            out += ' ';
        }
        // Letters are added in the fixed order a, s, c, so Alt and Shift held together read "/as"
        // whichever went down first.
        const std::string mods = std::string(e.alt ? "a" : "") + (e.shift ? "s" : "") + (e.control ? "c" : "");
        switch (e.kind) {
            case InputKind::KeyDown:
                out += "down:" + std::to_string(e.vk);
                // A character of 0 means the key types none: F1 gives "down:112", Return
                // "down:13=\r".
                if (e.ch != 0) out += std::string("=") + e.ch;
                break;
            case InputKind::KeyUp: out += "up:" + std::to_string(e.vk); break;
            case InputKind::Char: out += std::string("char:") + e.ch; break;
            case InputKind::MouseMove: out += "move:" + std::to_string(e.pt.x) + "," + std::to_string(e.pt.y); break;
            // The button is not rendered, so a test that cares which one it was must look at the
            // event itself.
            case InputKind::ButtonDown: out += "press:" + std::to_string(e.pt.x) + "," + std::to_string(e.pt.y); break;
            case InputKind::ButtonUp: out += "release:" + std::to_string(e.pt.x) + "," + std::to_string(e.pt.y); break;
        }
        if (!mods.empty()) {
            out += "/" + mods;
        }
    }
    return out;
}

TEST(InputEvents, PlainKeyPressTypesItsCharacter) {
    EXPECT_EQ(describe(key_events(KeyChord{VK_RETURN}, KeyAction::Press)), "down:13=\r up:13");
    EXPECT_EQ(describe(key_events(KeyChord{VK_F1}, KeyAction::Press)), "down:112 up:112");
}

TEST(InputEvents, ModifiersWrapTheKeyAndEveryEventCarriesThem) {
    EXPECT_EQ(describe(key_events(KeyChord{VK_F4, true}, KeyAction::Press)), "down:18/a down:115/a up:115/a up:18/a");
    // Shift goes down before Alt and comes up after it. A modifier's own events already count it
    // as held, hence "/s" on both the first and the last event.
    EXPECT_EQ(describe(key_events(KeyChord{VK_TAB, true, true}, KeyAction::Press)),
              "down:16/s down:18/as down:9=\t/as up:9/as up:18/as up:16/s");
    // X is the 24th letter, so Ctrl+X types the character 24, or 0x18.
    EXPECT_EQ(describe(key_events(KeyChord{'X', false, false, true}, KeyAction::Press)),
              "down:17/c down:88=\x18/c up:88/c up:17/c");
}

TEST(InputEvents, KeyDownAndUpAlone) {
    EXPECT_EQ(describe(key_events(KeyChord{VK_SPACE}, KeyAction::Down)), "down:32= ");
    EXPECT_EQ(describe(key_events(KeyChord{VK_SPACE}, KeyAction::Up)), "up:32");
    EXPECT_EQ(describe(key_events(KeyChord{'A', false, true}, KeyAction::Up)), "up:65/s up:16/s");
}

TEST(InputEvents, TypingUsesShiftWhereTheKeyboardNeedsIt) {
    // Only '!' needs Shift (with the 1 key, vk 49), so Shift is pressed and released around that
    // one character.
    EXPECT_EQ(describe(typing_events("a!")), "down:65=a up:65 down:16/s down:49=!/s up:49/s up:16/s");
}

TEST(InputEvents, ButtonsActWhereThePointerIs) {
    EXPECT_EQ(describe(button_events(POINT{0, 0}, POINT{10, 20}, host::MouseButton::Left, ButtonAction::Click)),
              "move:10,20 press:10,20 release:10,20");
    // The pointer is already at the target, so no move comes first.
    EXPECT_EQ(describe(button_events(POINT{10, 20}, POINT{10, 20}, host::MouseButton::Left, ButtonAction::Click)),
              "press:10,20 release:10,20");
    const auto down = button_events(POINT{1, 1}, POINT{5, 5}, host::MouseButton::Right, ButtonAction::Down);
    EXPECT_EQ(describe(down), "move:5,5 press:5,5");
    EXPECT_EQ(down.back().button, host::MouseButton::Right);
    EXPECT_EQ(describe(button_events(POINT{5, 5}, POINT{9, 5}, host::MouseButton::Left, ButtonAction::Up)),
              "move:9,5 release:9,5");
}

}  // namespace
}  // namespace win16::headless
