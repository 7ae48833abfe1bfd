// Two starts of the program: the second finds the first copy of its session (the same
// Windows directory), brings it to the top and ends at once.
#include <gtest/gtest.h>

#include "vmr_process.h"

namespace shell_test {
namespace {

using nlohmann::json;

// The first copy reports its state every 100 ms on the real clock for a few seconds, so
// that the test sees it before and after the second start.
std::string reporting_script() {
    std::string script = "dosbox on\nstate\n";
    for (int i = 0; i < 40; ++i) script += "wait 100\nstate\n";
    return script;
}

TEST(SingleCopyTest, ASecondStartBringsTheFirstToTheTopAndEndsAtOnce) {
    VmrSession session;
    session.write_script("first.txt", reporting_script());
    VmrProcess first(session.arguments("first.txt", {"--clock=real"}), session.work_dir() / "first-errors.txt");
    // A DOS box has taken the activation from the first copy's main window.
    const json before = parse_state(first.read_line());
    ASSERT_TRUE(before.is_object());
    ASSERT_EQ(window_of(before, "vmr_class")["active"], false) << before.dump();

    // The second copy's script would report its windows if it ever ran.
    const VmrRun second = session.run("state\nwait 100\nstate\n");
    EXPECT_EQ(second.exit_code, 0) << second.errors;
    EXPECT_TRUE(second.lines.empty()) << second.lines.front();

    bool raised = false;
    for (std::string line = first.read_line(); !line.empty() && !raised; line = first.read_line()) {
        const json state = parse_state(line);
        ASSERT_TRUE(state.is_object()) << line;
        const json main = window_of(state, "vmr_class");
        raised = main["active"] == true && top_visible_class(state) == "vmr_class";
        if (raised) {
            EXPECT_EQ(main["visible"], true);
            // The focus is in the settings dialog, on its first tab stop.
            EXPECT_EQ(state["focus"]["id"], 2016);
        }
    }
    EXPECT_TRUE(raised) << "the first copy's main window never came to the top";
    first.read_rest();
    EXPECT_EQ(first.wait_exit(), 0);
}

// The window of ours that is active in a state, or null when another program's is.
json active_window(const json& state) {
    for (const json& window : state.value("windows", json::array())) {
        if (window.value("active", false)) return window;
    }
    return nullptr;
}

// A second start raises the first copy's main window. Where the user last worked in front of
// it (the locked screen, the About box, the help window) is where the keyboard goes back,
// never to the main window behind it. The first copy shows that window, lets a DOS box take
// the keyboard, and reports its state for two seconds while the second copy starts.
void expect_keyboard_back_after_a_second_start(const std::string& shown_by, const std::string& active_class,
                                               const char* active_title) {
    VmrSession session;
    std::string script = shown_by + "state\ndosbox on\nstate\n";
    for (int i = 0; i < 20; ++i) script += "wait 100\nstate\n";
    session.write_script("first.txt", script);
    VmrProcess first(session.arguments("first.txt", {"--clock=real"}), session.work_dir() / "first-errors.txt");
    const json shown = parse_state(first.read_line());
    ASSERT_TRUE(shown.is_object());
    ASSERT_EQ(active_window(shown)["class"], active_class) << shown.dump();
    const json behind = parse_state(first.read_line());
    ASSERT_TRUE(behind.is_object());
    ASSERT_TRUE(active_window(behind).is_null()) << "the DOS box has the keyboard: " << behind.dump();

    const VmrRun second = session.run("state\n");
    EXPECT_EQ(second.exit_code, 0) << second.errors;
    EXPECT_TRUE(second.lines.empty());

    json back = nullptr;
    for (std::string line = first.read_line(); !line.empty(); line = first.read_line()) {
        const json state = parse_state(line);
        ASSERT_TRUE(state.is_object()) << line;
        const json active = active_window(state);
        if (active.is_null()) continue;
        EXPECT_NE(active["class"], "vmr_class") << state.dump();
        if (back.is_null()) back = state;
    }
    ASSERT_FALSE(back.is_null()) << "the first copy was never raised";
    const json active = active_window(back);
    EXPECT_EQ(active["class"], active_class) << back.dump();
    if (active_title) {
        EXPECT_EQ(active["title"], active_title);
    }
    EXPECT_EQ(top_visible_class(back), active_class);
    EXPECT_NE(back["focus"]["class"], "vmr_class");
    EXPECT_EQ(first.wait_exit(), 0);
}

TEST(SingleCopyTest, ASecondStartWhileLockedLeavesTheKeyboardWithTheLockedScreen) {
    // The pointer on the top-right pixel blanks at the first tick that reports no activity
    // (the move itself is activity).
    expect_keyboard_back_after_a_second_start("move 1023 0\nwait 2500\n", "fs_class", nullptr);
}

TEST(SingleCopyTest, ASecondStartGivesTheKeyboardBackToTheAboutBox) {
    expect_keyboard_back_after_a_second_start("key ALT+H\nkey A\n", "#32770", "About");
}

TEST(SingleCopyTest, ASecondStartGivesTheKeyboardBackToTheHelpWindow) {
    expect_keyboard_back_after_a_second_start("key ALT+H\nkey I\n", "win16_help", nullptr);
}

TEST(SingleCopyTest, CopiesOfDifferentWindowsDirectoriesBothRun) {
    VmrSession session_a;
    VmrSession session_b;
    session_a.write_script("first.txt", reporting_script());
    VmrProcess first(session_a.arguments("first.txt", {"--clock=real"}), session_a.work_dir() / "first-errors.txt");
    ASSERT_TRUE(parse_state(first.read_line()).is_object());

    const VmrRun other = session_b.run("state\n");
    EXPECT_EQ(other.exit_code, 0) << other.errors;
    ASSERT_EQ(other.states.size(), 1u);
    EXPECT_EQ(window_of(other.states[0], "vmr_class")["visible"], true);

    // The first copy was left alone: its DOS box keeps the activation.
    for (const std::string& line : first.read_rest()) {
        const json state = parse_state(line);
        ASSERT_TRUE(state.is_object()) << line;
        EXPECT_EQ(window_of(state, "vmr_class")["active"], false);
    }
    EXPECT_EQ(first.wait_exit(), 0);
}

}  // namespace
}  // namespace shell_test
