// Start-up when the session's 16 timers are all taken: one message box during creation,
// before the main window shows, and the program runs on without its timer.
#include <vector>

#include "program_fixture.h"

namespace shell_test {
namespace {

void CALLBACK ignore_tick(HWND, UINT, UINT, DWORD) {}

class TimerFailureTest : public ProgramTest {};

TEST_F(TimerFailureTest, NoTimerLeftShowsTheMessageBoxOnceBeforeTheMainWindow) {
    std::vector<UINT> taken;
    for (int i = 0; i < 16; ++i) {
        const UINT id = SetTimer(HWND{}, 0, 60000, ignore_tick);
        ASSERT_NE(id, 0u) << "timer " << i;
        taken.push_back(id);
    }
    ASSERT_EQ(SetTimer(HWND{}, 0, 60000, ignore_tick), 0u) << "the pool should be empty now";

    int boxes_seen = 0;
    then([&] {
        // Inside WM_CREATE: the message box's own loop is waiting for an answer.
        const HWND box = visible_window_titled("Vistamere");
        ASSERT_TRUE(box);
        EXPECT_NE(box, main_window());
        ++boxes_seen;
        bool text_seen = false;
        for (const auto& control : win16::inspect::children(box)) {
            text_seen = text_seen || control.title == "No timers are available!";
        }
        EXPECT_TRUE(text_seen);
        EXPECT_EQ(GetActiveWindow(), box);
        ASSERT_TRUE(main_window());
        EXPECT_FALSE(IsWindowVisible(main_window()));
        EXPECT_EQ(app.hwnd_main, HWND{}) << "CreateWindow has not returned yet";
        EXPECT_EQ(hook_installs(), 0);
        press(VK_RETURN);
    });
    then([&] {
        // Start-up went on: the main window shows and the rest of it was made.
        EXPECT_EQ(app.hwnd_main, main_window());
        EXPECT_TRUE(IsWindowVisible(app.hwnd_main));
        EXPECT_EQ(GetActiveWindow(), app.hwnd_main);
        EXPECT_TRUE(IsWindow(app.hwnd_full));
        EXPECT_FALSE(IsWindowVisible(app.hwnd_full));
        EXPECT_EQ(hook_installs(), 1);
        for (const auto& window : win16::inspect::top_level_windows()) {
            EXPECT_FALSE(window.visible && window.title == "Vistamere" && window.hwnd != app.hwnd_main)
                << "a second message box";
        }
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(boxes_seen, 1);
    EXPECT_EQ(hook_removals(), 1);
    for (const UINT id : taken) KillTimer(HWND{}, id);
}

TEST_F(TimerFailureTest, WithATimerFreeNoMessageBoxAppears) {
    then([&] {
        EXPECT_EQ(visible_window_titled("Vistamere"), app.hwnd_main);
        EXPECT_TRUE(IsWindowVisible(app.hwnd_main));
        EXPECT_EQ(win16::inspect::top_level_windows().size(), 2u) << "the main and the full-screen window only";
        // Timer 1 of the main window is taken: a second SetTimer of it only restarts it.
        EXPECT_EQ(SetTimer(app.hwnd_main, 1, 1000, NULL), 1u);
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(hook_installs(), 1);
}

}  // namespace
}  // namespace shell_test
