// A clean window manager for each test: a 640 x 480 display, the virtual clock, the test
// host, and a window class whose procedure a test can steer message by message.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "message_log.h"
#include "test_host.h"
#include "win16/inspect.h"

namespace win16::user::testing {

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class UserTest : public ::testing::Test {
public:
    static std::map<UINT, Handler>& handlers();

protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the steerable class "rec" (with the class arrow cursor, a white brush and
    // CS_DBLCLKS). Top-level windows are overlapped with a system menu and minimise box
    // unless a style says otherwise.
    HWND make_window(const char* title, DWORD style, int x, int y, int cx, int cy, HWND parent = HWND{}, int id = 0);
    HWND make_top(const char* title, int x = 10, int y = 10, int cx = 200, int cy = 150);
    HWND make_child(HWND parent, int id, int x, int y, int cx, int cy);

    // What the class procedure answers for a message (else DefWindowProc).
    void on(UINT message, Handler handler) { handlers()[message] = std::move(handler); }

    // Handles everything queued without waiting, through IsDialogMessage of `dialog` when
    // given, as a modeless dialog's owner loop does; fails if it never ends.
    void pump(HWND dialog = HWND{});
    // The program's message loop, until WM_QUIT.
    void run_loop();
    // Queues the input, one event a wait, then a quit, and runs the program's loop.
    void run_loop_with(const std::vector<host::InputEvent>& events);

    TestHost host;
};

host::InputEvent key_down(WORD vk, bool alt = false);
host::InputEvent key_up(WORD vk, bool alt = false);
host::InputEvent mouse_move(int x, int y);
host::InputEvent button_down(int x, int y, host::MouseButton b = host::MouseButton::Left);
host::InputEvent button_up(int x, int y, host::MouseButton b = host::MouseButton::Left);
inline LPARAM lparam(int low, int high) { return MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)); }

}  // namespace win16::user::testing
