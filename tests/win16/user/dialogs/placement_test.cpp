// Where a pop-up dialog opens: at its template's place in its owner's client area wherever
// the owner stands (at the template's place on the screen with DS_ABSALIGN), and never off
// the screen.
#include "dialog_fixture.h"

#include <algorithm>

namespace win16::user::testing {

namespace {

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for the rest leaves
// them to its default handling.
BOOL CALLBACK plain_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class Placement : public DialogTest {};

TEST_F(Placement, APopUpDialogOpensInItsOwnersClientAreaAndOnTheScreen) {
    // The low word is the horizontal base unit and the high word the vertical one; a dialog unit
    // is a quarter of the first and an eighth of the second. With base units of 8 by 16, 10 units
    // would be 10 * 8 / 4 = 20 pixels across and 10 * 16 / 8 = 20 down.
    const LONG units = GetDialogBaseUnits();
    const int offset_x = 10 * LOWORD(units) / 4;  // both templates sit at (10, 10) dialog units
    const int offset_y = 10 * HIWORD(units) / 8;
    const int screen_w = GetSystemMetrics(SM_CXSCREEN);
    const int screen_h = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* what;
        const char* dialog;
        int owner_x, owner_y;
        bool owner_relative;
    } cases[] = {
        {"an owner near the corner", "PLAIN", 10, 10, true},
        {"an owner further in", "PLAIN", 300, 200, true},
        {"an owner elsewhere, DS_ABSALIGN", "ABSOLUTE", 300, 200, false},
        {"an owner at the bottom right", "PLAIN", screen_w - 60, screen_h - 40, true},
        {"an owner half off the top left", "PLAIN", -150, -120, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND owner = make_top("owner", c.owner_x, c.owner_y, 200, 150);
        ShowWindow(owner, SW_SHOWNORMAL);
        // Offsets count from the client area, so the owner's border and caption must be left out
        // of the origin.
        POINT client{0, 0};
        ClientToScreen(owner, &client);
        const HWND dialog = CreateDialog(instance, c.dialog, owner, plain_proc);
        ASSERT_TRUE(dialog);
        RECT placed;
        GetWindowRect(dialog, &placed);
        // The dialog's real size is measured because it sets how far right and down the dialog may
        // start.
        const int w = placed.right - placed.left;
        const int h = placed.bottom - placed.top;
        const int want_x = (c.owner_relative ? client.x : 0) + offset_x;
        const int want_y = (c.owner_relative ? client.y : 0) + offset_y;
        // The wanted corner is pulled back only as far as needed: a negative one becomes 0, and
        // one too far right becomes screen_w - w, so the right edge meets the screen's. std::clamp
        // needs its upper bound to be no less than 0, so the dialog must fit on the screen.
        EXPECT_EQ(placed.left, std::clamp(want_x, 0, screen_w - w));
        EXPECT_EQ(placed.top, std::clamp(want_y, 0, screen_h - h));
        EXPECT_GE(placed.left, 0);
        EXPECT_GE(placed.top, 0);
        EXPECT_LE(placed.right, screen_w);
        EXPECT_LE(placed.bottom, screen_h);
        // Both windows go before the next case, so no earlier owner or dialog is left standing on
        // the screen.
        DestroyWindow(dialog);
        DestroyWindow(owner);
    }
}

}  // namespace
}  // namespace win16::user::testing
