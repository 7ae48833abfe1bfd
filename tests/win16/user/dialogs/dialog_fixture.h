// Dialog tests: the window manager fixture plus a resource table of test templates, and a
// loop that hands keyboard messages to the dialog manager as a program's loop does.
#pragma once

#include <string>
#include <vector>

#include "../user_fixture.h"
#include "win16/resources.h"

namespace win16::user::testing {

class DialogTest : public UserTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Input as a person makes it, then everything it caused, through IsDialogMessage.
    void press(WORD vk, bool shift = false, bool alt = false);
    void type(const std::string& text);
    void click_at(POINT screen);
    void click_control(HWND control);

    HINSTANCE instance{HINSTANCE(static_cast<WORD>(0x4321))};
    HWND modeless;  // the dialog that pump() is given
};

POINT centre_of(HWND hwnd);
std::string text_of(HWND hwnd);

}  // namespace win16::user::testing
