// Windows with menu bars for the menu tests: a module instance whose resources hold the
// program's Help menu ("menu") and a two-title menu with a greyed item ("two"), a class for
// each that the test steers message by message, and a loop that plays scripted input.
#pragma once

#include <vector>

#include "user_fixture.h"
#include "win16/resources.h"

namespace win16::user::testing {

const HINSTANCE kMenuInstance = HINSTANCE(WORD{0x2340});

struct Command {
    WPARAM id;
    LPARAM lParam;
};

class MenuTest : public UserTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown, active window of the class with the Help menu ("help") or with "two"
    // ("two"), at 100, 100, 300 x 200; WM_COMMAND is recorded in `commands`.
    HWND make_menu_window(const char* class_name);
    // Where the window's client area starts on the screen: the bar lies just above it.
    POINT client_origin(HWND hwnd);

    std::vector<Command> commands;
};

// Alt pressed and released on its own.
std::vector<host::InputEvent> lone_alt();
// Alt held, a letter pressed and released, Alt released.
std::vector<host::InputEvent> alt_letter(WORD letter);
std::vector<host::InputEvent> keys(std::initializer_list<WORD> vks);
std::vector<host::InputEvent> click(int x, int y);
std::vector<host::InputEvent> operator+(std::vector<host::InputEvent> a, const std::vector<host::InputEvent>& b);

}  // namespace win16::user::testing
