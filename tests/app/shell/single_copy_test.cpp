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
