// Input during a transition stops it at once: the picture is finished in one step, ordinal 3
// answers 2, and the input that stopped it is gone from the queue while what the program
// must still see stays, in its order.
#include "transition_fixture.h"
#include "win16/runtime.h"

namespace dravelt_test {
namespace {

using win16::host::InputKind;

// Polls are counted from 1, so input given at this poll arrives after the third frame and before a
// fourth.
constexpr int kStopFrame = 3;
constexpr POINT kPointer{20, 20};

// What the queue checks compare: the message and its key, without fields of MSG such as the time
// and the position.
struct Left {
    UINT message;
    WPARAM wParam;
};

std::vector<Left> left_of(const std::vector<MSG>& messages) {
    std::vector<Left> left;
    for (const MSG& m : messages) left.push_back({m.message, m.wParam});
    return left;
}

bool operator==(const Left& a, const Left& b) { return a.message == b.message && a.wParam == b.wParam; }

// gtest prints a failed comparison with this, found through the namespace of Left; the stream goes
// back to decimal so that later numbers read as usual.
std::ostream& operator<<(std::ostream& out, const Left& m) {
    return out << "{0x" << std::hex << m.message << ", 0x" << m.wParam << std::dec << "}";
}

TEST_F(TransitionTest, InputStopsTheTransitionAndOnlyTheInputThatStoppedItLeavesTheQueue) {
    struct Case {
        const char* what;
        std::function<void()> input;
        WORD status;
        std::vector<Left> left;
        // Goes into word 3 of the scratch block; with zero, the default, input can stop the
        // transition.
        WORD runs_on = 0;
    };
    const Case cases[] = {
        {"a key press", [] { press('A'); }, kDraveltStatusStopped, {{WM_KEYUP, 'A'}}},
        {"a system key press", [] { press('X', true); }, kDraveltStatusStopped, {{WM_SYSKEYUP, 'X'}}},
        {"F1 and a key press behind it",
         [] {
             // F1 does not stop the transition and keeps both its messages, though it lies in
             // front of the press of B, which does stop it and is taken out.
             press(VK_F1);
             press('B');
         },
         kDraveltStatusStopped,
         {{WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}, {WM_KEYUP, 'B'}}},
        {"two key presses",
         [] {
             // Both presses go, although the first alone is enough to stop; both releases stay.
             press('C');
             press('D');
         },
         kDraveltStatusStopped,
         {{WM_KEYUP, 'C'}, {WM_KEYUP, 'D'}}},
        {"a click where the pointer is",
         [] {
             inject(InputKind::ButtonDown, 0, kPointer);
             inject(InputKind::ButtonUp, 0, kPointer);
         },
         kDraveltStatusStopped,
         {{WM_LBUTTONUP, 0}}},
        {"pointer motion",
         [] {
             inject(InputKind::MouseMove, 0, POINT{30, 31});
         },
         kDraveltStatusStopped,
         {}},
        {"F1 alone", [] { press(VK_F1); }, kDraveltStatusDrawn, {{WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}}},
        {"a key release alone", [] { inject(InputKind::KeyUp, 'E'); }, kDraveltStatusDrawn, {{WM_KEYUP, 'E'}}},
        {"a character alone", [] { inject(InputKind::Char); }, kDraveltStatusDrawn, {{WM_CHAR, 'a'}}},
        {"a key press when the scratch block says input runs on",
         [] { press('F'); },
         kDraveltStatusDrawn,
         {{WM_KEYDOWN, 'F'}, {WM_KEYUP, 'F'}},
         1},
    };
    for (const Case& c : cases) {
        for (const Row& program_row : kProgramRows) {
            stop();
            start(win16::display::Depth::TrueColor);
            // Puts the pointer at kPointer and drops the motion message, so that the queue is
            // empty at the start and the click case does not move the pointer.
            inject(InputKind::MouseMove, 0, kPointer);
            take_queue();
            Row row = program_row;
            row.runs_on = c.runs_on;
            // Inverting a pixel twice takes the picture out again (s ^ p ^ p = s), so a finishing
            // step that inverted pixels already drawn would miss the expected screen.
            const Placement at{6, 2, kPictureWidth, kPictureHeight, 0, 0, SRCINVERT};
            const Picture expected = expected_after(at);
            host.on_poll = [&](int poll) {
                if (poll == kStopFrame) c.input();
            };
            EXPECT_EQ(transition(row, at), 1) << c.what << ", effect " << row.effect;
            EXPECT_EQ(dravelt_last_status(), c.status) << c.what << ", effect " << row.effect;
            if (c.status == kDraveltStatusStopped) {
                // No poll may follow the one that brought the input, so the count stays at 3.
                EXPECT_EQ(host.polls, kStopFrame) << c.what << ", effect " << row.effect << ": stops at once";
                EXPECT_TRUE(win16::recent_transitions().back().stopped);
            } else {
                EXPECT_GT(host.polls, kStopFrame) << c.what << ", effect " << row.effect;
                EXPECT_FALSE(win16::recent_transitions().back().stopped);
            }
            // The finishing step is presented but not polled: a stopped transition has 3 polls and
            // 4 presents, a drawn one equal numbers.
            const int finish = c.status == kDraveltStatusStopped ? 1 : 0;
            EXPECT_EQ(host.presents, host.polls + finish)
                << c.what << ", effect " << row.effect << ": every frame shown";
            EXPECT_TRUE(screen() == expected) << c.what << ", effect " << row.effect;
            EXPECT_EQ(left_of(take_queue()), c.left) << c.what << ", effect " << row.effect;
        }
    }
}

TEST_F(TransitionTest, InputQueuedBeforeTheTransitionStopsItAfterItsFirstFrame) {
    press('A');
    const Placement at{0, 0, kPictureWidth, kPictureHeight, 0, 0, SRCCOPY};
    const Picture expected = expected_after(at);
    transition(Row{5, 2, 0, 10}, at);
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusStopped);
    // A key already waiting is noticed at the poll after the first frame, and no second poll
    // follows.
    EXPECT_EQ(host.polls, 1);
    EXPECT_TRUE(screen() == expected);
}

}  // namespace
}  // namespace dravelt_test
