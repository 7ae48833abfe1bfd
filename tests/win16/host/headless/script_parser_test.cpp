/*
 * Feeds script text to parse_script and checks the commands or errors that come back, without
 * running anything. Valid lines go one at a time through parse_one, which expects exactly one
 * command and no error. Bad lines are parsed together from a table, to show that one error does
 * not hide the next and that line numbers stay right. The last tests cover control bytes in file
 * names and how a message quotes a bad token.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/headless/script.h"
#include "win16/messages.h"

namespace win16::headless {
namespace {

Command parse_one(const std::string& line) {
    const ParsedScript script = parse_script(line);
    // EXPECT is used because ASSERT macros can only return from a void function. The condition in
    // the message keeps errors[0] from being read when there are no errors.
    EXPECT_TRUE(script.errors.empty()) << line << ": " << (script.errors.empty() ? "" : script.errors[0].message);
    EXPECT_EQ(script.commands.size(), 1u) << line;
    // A default Command lets the caller's own checks fail instead of indexing an empty vector.
    return script.commands.empty() ? Command{} : script.commands[0];
}

TEST(ScriptParser, CommentsBlankLinesAndLineNumbers) {
    const ParsedScript script = parse_script("# a session\r\n\n   \nwait 100\r\n  # indented comment\nstate\n");
    ASSERT_TRUE(script.errors.empty());
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].kind, CommandKind::Wait);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[1].kind, CommandKind::State);
    EXPECT_EQ(script.commands[1].line, 6);
}

TEST(ScriptParser, TimeAndSessionCommands) {
    EXPECT_EQ(parse_one("wait 1500").ms, 1500u);
    EXPECT_EQ(parse_one("wait 0").ms, 0u);
    EXPECT_EQ(parse_one("activity").kind, CommandKind::Activity);
    EXPECT_EQ(parse_one("close").kind, CommandKind::Close);
    EXPECT_EQ(parse_one("endsession").kind, CommandKind::EndSession);
    EXPECT_TRUE(parse_one("dosbox on").on);
    EXPECT_FALSE(parse_one("dosbox off").on);
    // 2024 is a leap year, so February 29 is accepted; the same day in 2023 is among the bad lines
    // further down.
    const Command date = parse_one("date 2024-02-29");
    EXPECT_EQ(date.kind, CommandKind::Date);
    EXPECT_EQ(date.date.year, 2024);
    EXPECT_EQ(date.date.month, 2);
    EXPECT_EQ(date.date.day, 29);
    // The name is the rest of the line, so it may contain spaces, and the extension matches in
    // either case.
    const Command shot = parse_one("screenshot out/main window.PNG");
    EXPECT_EQ(shot.kind, CommandKind::Screenshot);
    EXPECT_EQ(shot.text, "out/main window.PNG");
}

TEST(ScriptParser, KeyboardCommands) {
    const Command f1 = parse_one("key F1");
    EXPECT_EQ(f1.kind, CommandKind::Key);
    EXPECT_EQ(f1.key, (KeyChord{VK_F1}));
    const Command alt_f4 = parse_one("key ALT+F4");
    EXPECT_EQ(alt_f4.key, (KeyChord{VK_F4, true}));
    const Command down = parse_one("key down SHIFT+TAB");
    EXPECT_EQ(down.kind, CommandKind::KeyDown);
    EXPECT_EQ(down.key, (KeyChord{VK_TAB, false, true}));
    const Command up = parse_one("key up CTRL+A");
    EXPECT_EQ(up.kind, CommandKind::KeyUp);
    EXPECT_EQ(up.key, (KeyChord{'A', false, false, true}));
    // The blanks before the text are dropped, those inside it kept. A # starts a comment only at
    // the beginning of a line, so "#3" is typed.
    const Command typed = parse_one("type  Hello, World! 42 #3");
    EXPECT_EQ(typed.kind, CommandKind::Type);
    EXPECT_EQ(typed.text, "Hello, World! 42 #3");
}

TEST(ScriptParser, PointerCommands) {
    const Command move = parse_one("move 10 -20");
    EXPECT_EQ(move.kind, CommandKind::Move);
    EXPECT_EQ(move.pt.x, 10);
    EXPECT_EQ(move.pt.y, -20);
    const Command click = parse_one("click 1023 767");
    EXPECT_EQ(click.kind, CommandKind::Click);
    EXPECT_EQ(click.button, host::MouseButton::Left);
    // The button is optional; without one, a click means the left button.
    EXPECT_EQ(parse_one("click 5 5 right").button, host::MouseButton::Right);
    EXPECT_EQ(parse_one("down 5 5 middle").kind, CommandKind::Down);
    EXPECT_EQ(parse_one("down 5 5 middle").button, host::MouseButton::Middle);
    EXPECT_EQ(parse_one("up 5 5").kind, CommandKind::Up);
    const Command control = parse_one("click-control 2010");
    EXPECT_EQ(control.kind, CommandKind::ClickControl);
    EXPECT_EQ(control.control_id, 2010);
    const Command spin = parse_one("spin 2007 down");
    EXPECT_EQ(spin.kind, CommandKind::Spin);
    EXPECT_EQ(spin.control_id, 2007);
    EXPECT_EQ(spin.spin, SpinDirection::Down);
}

TEST(ScriptParser, AtCommandsCarryTheCommandToRun) {
    const Command at = parse_one("at decode key SPACE");
    EXPECT_EQ(at.kind, CommandKind::AtDecode);
    // The inner command hangs off then, which must be set before the checks below may dereference
    // it.
    ASSERT_TRUE(at.then);
    EXPECT_EQ(at.then->kind, CommandKind::Key);
    EXPECT_EQ(at.then->key.vk, VK_SPACE);
    const Command transition = parse_one("at transition click 3 4");
    EXPECT_EQ(transition.kind, CommandKind::AtTransition);
    ASSERT_TRUE(transition.then);
    EXPECT_EQ(transition.then->kind, CommandKind::Click);
    EXPECT_EQ(transition.then->pt.x, 3);
    // Without a number the next transition is meant, so nth is 1.
    EXPECT_EQ(transition.nth, 1u);
    const Command second = parse_one("at transition 2 screenshot mid.png");
    EXPECT_EQ(second.kind, CommandKind::AtTransition);
    EXPECT_EQ(second.nth, 2u);
    ASSERT_TRUE(second.then);
    EXPECT_EQ(second.then->kind, CommandKind::Screenshot);
    EXPECT_EQ(second.then->text, "mid.png");
}

// Every bad line is reported with its number before anything runs.
TEST(ScriptParser, EveryBadLineIsReportedWithItsNumber) {
    struct Case {
        const char* line;
        const char* expected_in_message;
    };
    // The second string is only a fragment that the message must contain, so wording around it may
    // change without breaking the test.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "wait MS"},
        {"wait -5", "MS"},
        {"wait 1.5", "MS"},
        {"wait 10 20", "wait MS"},
        {"key", "key [down|up]"},
        {"key F13", "'F13' is not a key name"},
        {"key META+A", "not a key name"},
        {"key down", "key [down|up]"},
        {"key A B", "key [down|up]"},
        {"type", "needs the text"},
        {"type caf\xe9", "cannot be typed"},
        {"move 1", "move X Y"},
        {"move 1 2 left", "move X Y"},
        {"move a 2", "whole numbers"},
        {"click 1 2 side", "left, right or middle"},
        {"click 1 99999", "whole numbers"},
        {"click-control", "click-control ID"},
        {"click-control ok", "control id"},
        {"spin 2007", "spin ID up|down"},
        {"spin 2007 sideways", "up or down"},
        {"dosbox maybe", "dosbox on|off"},
        {"date 2023-02-29", "is not a date"},
        {"date 2024-13-01", "is not a date"},
        {"date 24-1-1", "is not a date"},
        {"screenshot", "FILE.png"},
        {"screenshot shot.bmp", "FILE.png"},
        {"state now", "takes no arguments"},
        {"close 1", "takes no arguments"},
        {"at", "at transition [N] COMMAND"},
        {"at paint key A", "at decode COMMAND"},
        {"at decode", "needs a command"},
        {"at decode wait 10", "cannot run 'wait'"},
        {"at decode at transition key A", "cannot be nested"},
        {"at transition key F99", "not a key name"},
        {"at transition 0 state", "N must be a whole number from 1"},
        {"at transition 70000 state", "N must be a whole number from 1"},
        {"at transition 2x state", "N must be a whole number from 1"},
        {"at transition 2", "needs a command"},
    };
    std::string text = "state\n";
    // A good line stands before and after each bad one, so the parser has to carry on after an
    // error.
    for (const Case& c : cases) {
        text += std::string(c.line) + "\nstate\n";
    }
    const ParsedScript script = parse_script(text);
    // Must be an ASSERT: the loop below indexes errors by the position in cases.
    ASSERT_EQ(script.errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(script.errors[i].line, static_cast<int>(2 + 2 * i)) << cases[i].line;
        EXPECT_NE(script.errors[i].message.find(cases[i].expected_in_message), std::string::npos)
            << cases[i].line << ": " << script.errors[i].message;
    }
}

// "screenshot victim.txt<NUL>.png" ends in ".png" but names victim.txt to the file system.
TEST(ScriptParser, ScreenshotNamesWithControlBytesAreRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL. A tab is refused too, although plain spaces are allowed
    // in a name.
    for (const std::string& line : {"screenshot victim.txt\0.png"s, "screenshot a\x1b[2J.png"s, "screenshot a\tb.png"s,
                                    "screenshot a\x7f.png"s}) {
        const ParsedScript script = parse_script(line + "\n");
        ASSERT_EQ(script.errors.size(), 1u) << line;
        EXPECT_NE(script.errors[0].message.find("control characters"), std::string::npos) << script.errors[0].message;
        // The refused line must not leave a command behind that could still be run.
        EXPECT_TRUE(script.commands.empty());
    }
    EXPECT_EQ(parse_one("screenshot caf\xc3\xa9 1.png").text, "caf\xc3\xa9 1.png") << "other bytes are a name's own";
}

// A bad token is shown in quotes, at most 80 characters of it, its control bytes escaped.
TEST(ScriptParser, MessagesQuoteABadTokenShortAndHarmless) {
    // 300 digits and the 10 characters of the escape sequence make the 310 that the message has to
    // report.
    const std::string long_token = std::string(300, '7') + "\x1b]0;title\x07";
    // The same token is placed where a number, a key, a date, a command name and a button are
    // expected, so each of these messages has to shorten it. The type line differs, as its message
    // quotes only the character that cannot be typed.
    for (const std::string& line : {"wait " + long_token, "key " + long_token, "date " + long_token, long_token + " 1",
                                    "click 1 2 " + long_token, std::string("type \x1b[31m")}) {
        const ParsedScript script = parse_script(line + "\n");
        ASSERT_EQ(script.errors.size(), 1u) << line;
        const std::string& message = script.errors[0].message;
        EXPECT_LT(message.size(), 200u) << message;
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char c) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would count as control characters.
            return static_cast<unsigned char>(c) < 0x20;
        })) << message;
        if (line.starts_with("type")) {
            EXPECT_NE(message.find("'\\x1B'"), std::string::npos) << message;
        } else {
            // The closing quote right after 80 digits proves the cut: neither an 81st digit nor
            // the escape sequence is shown.
            EXPECT_NE(message.find("'" + std::string(80, '7') + "'... (310 characters in all)"), std::string::npos)
                << message;
        }
    }
    // Bytes that only continue a character count as characters once past what a lead byte
    // announces: a run of them is no single character that the limit lets through whole.
    const std::string continuations = "\xc3" + std::string(2000, '\xbb');
    const ParsedScript stray = parse_script("key " + continuations + "\n");
    ASSERT_EQ(stray.errors.size(), 1u);
    EXPECT_LT(stray.errors[0].message.size(), 200u);
    // The lead byte 0xC3 announces one continuation byte, so the first two bytes are one character
    // and the other 1999 count singly: 2000 characters in 2001 bytes. The first 80 characters are
    // therefore 2 + 79 = 81 bytes.
    EXPECT_NE(stray.errors[0].message.find("'" + continuations.substr(0, 81) + "'... (2000 characters in all)"),
              std::string::npos)
        << stray.errors[0].message;
}

}  // namespace
}  // namespace win16::headless
