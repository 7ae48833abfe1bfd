// The built-in controls inside a dialog, driven by real clicks and keys: what they tell their
// parent and in which order, and the state they keep.
#include "dialog_fixture.h"

namespace win16::user::testing {

namespace {

// What the dialog procedure heard, kept as it was at that moment. For WM_COMMAND the code is the
// notification code; for WM_VSCROLL it is the scroll code, and check_at_notify stays 0.
struct Note {
    UINT message;
    int id;
    WORD code;
    WORD check_at_notify;
};
// The dialog procedure is a plain callback with no test object at hand, so its notes live outside
// the fixture, which must empty them for each test.
std::vector<Note> notes;

BOOL CALLBACK parent_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    // Clicks and selection changes; the focus notifications of edits and lists are noise here.
    if (message == WM_COMMAND && (HIWORD(lParam) == BN_CLICKED || HIWORD(lParam) == LBN_SELCHANGE) &&
        static_cast<int>(wParam) != 301 && static_cast<int>(wParam) != 302) {
        // The mark is asked for inside the notification. Reading it after the click would not show
        // whether the button changed before or after it told its parent.
        const WORD check = static_cast<WORD>(SendDlgItemMessage(dialog, static_cast<int>(wParam), BM_GETCHECK, 0, 0));
        notes.push_back({message, static_cast<int>(wParam), HIWORD(lParam), check});
        return TRUE;
    }
    if (message == WM_VSCROLL) {
        // A scroll bar control puts its own handle in the high word of lParam and the scroll code
        // in wParam, so the id has to be looked up from the handle.
        const HWND bar(HIWORD(lParam));
        notes.push_back({message, GetDlgCtrlID(bar), static_cast<WORD>(wParam), 0});
        return TRUE;
    }
    return FALSE;
}

class Controls : public DialogTest {
protected:
    // The base SetUp comes first because it registers the "CONTROLS" template that CreateDialog
    // looks up. The notes are cleared once for what an earlier test left and again for what
    // creating and first pumping the dialog produced, so a test sees only its own.
    void SetUp() override {
        DialogTest::SetUp();
        notes.clear();
        modeless = CreateDialog(instance, "CONTROLS", HWND(), parent_proc);
        ASSERT_TRUE(modeless);
        pump(modeless);
        notes.clear();
    }
    HWND item(int id) { return GetDlgItem(modeless, id); }
    LRESULT list(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(item(300), message, wParam, lParam);
    }
    // Reads the list back in display order. LB_GETTEXT is told no buffer size, so test items must
    // stay under 64 characters with their terminator.
    std::vector<std::string> list_items() {
        std::vector<std::string> items;
        char text[64];
        for (int i = 0; i < list(LB_GETCOUNT); ++i) {
            list(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
};

TEST_F(Controls, AutomaticButtonsMarkThemselvesBeforeTheyNotify) {
    click_control(item(304));
    // 306 is clicked before 305, so there is a mark in the group for 305 to clear.
    click_control(item(306));
    click_control(item(305));
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].id, 304);
    EXPECT_EQ(notes[0].code, BN_CLICKED);
    EXPECT_EQ(notes[0].check_at_notify, 1) << "the check box is marked when its parent hears of the click";
    EXPECT_EQ(notes[1].check_at_notify, 1);
    EXPECT_EQ(IsDlgButtonChecked(modeless, 305), 1u);
    EXPECT_EQ(IsDlgButtonChecked(modeless, 306), 0u) << "a radio button clears the others of its group";
    // A second click on an automatic check box takes the mark off again.
    click_control(item(304));
    EXPECT_EQ(IsDlgButtonChecked(modeless, 304), 0u);
}

TEST_F(Controls, PressOutsideThenReleaseIsNoClick) {
    const POINT inside = centre_of(item(304));
    RECT r;
    GetWindowRect(item(304), &r);
    inject_input(mouse_move(inside.x, inside.y));
    inject_input(button_down(inside.x, inside.y));
    // The pointer leaves the button while it is held down, and the release comes 20 pixels past
    // its right edge, so neither a note nor a mark may result.
    inject_input(mouse_move(r.right + 20, inside.y));
    inject_input(button_up(r.right + 20, inside.y));
    pump(modeless);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(IsDlgButtonChecked(modeless, 304), 0u);
}

TEST_F(Controls, SpinArrowSendsLineThenEndWithTheBarInTheHighWord) {
    RECT r;
    GetWindowRect(item(303), &r);
    // Two pixels below the top is inside the upper arrow, and three above the bottom inside the
    // lower one. Each click yields two notes, the line step and then the end of scrolling, hence
    // four in all. The casts are there because POINT holds 16-bit coordinates.
    click_at(POINT{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>(r.top + 2)});
    click_at(POINT{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>(r.bottom - 3)});
    ASSERT_EQ(notes.size(), 4u);
    const std::vector<WORD> codes{notes[0].code, notes[1].code, notes[2].code, notes[3].code};
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL}));
    for (const Note& n : notes) {
        EXPECT_EQ(n.message, WM_VSCROLL);
        EXPECT_EQ(n.id, 303);
    }
}

TEST_F(Controls, ListBoxSortsWithoutRegardToCaseAndKeepsItemData) {
    const char* fruit[] = {"banana", "Cherry", "apple", "Banana"};
    std::vector<LRESULT> indexes;
    for (const char* f : fruit) indexes.push_back(list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f)));
    // banana goes to 0, Cherry after it to 1, and apple before both to 0. Banana equals banana
    // without regard to case, so it goes behind it and before Cherry, to 2.
    EXPECT_EQ(indexes, (std::vector<LRESULT>{0, 1, 0, 2})) << "LB_ADDSTRING answers where the item went";
    EXPECT_EQ(list_items(), (std::vector<std::string>{"apple", "banana", "Banana", "Cherry"}));
    for (int i = 0; i < 4; ++i) list(LB_SETITEMDATA, static_cast<WPARAM>(i), 100 + i);
    // Aardvark sorts to the front and pushes apple from 0 to 1, so the 100 stored with apple must
    // now be found at index 1.
    list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Aardvark"));
    EXPECT_EQ(list(LB_GETITEMDATA, 1), 100) << "item data moves with its item";
    // The list has five items, so index 9 is out of range and answers LB_ERR, as does setting the
    // selection to 50 below.
    EXPECT_EQ(list(LB_GETITEMDATA, 9), LB_ERR);
    EXPECT_EQ(list(LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(list(LB_SETCURSEL, 50), LB_ERR);
    list(LB_RESETCONTENT);
    EXPECT_EQ(list(LB_GETCOUNT), 0);
}

TEST_F(Controls, ListBoxTellsOnlyOfSelectionsTheUserMakes) {
    for (const char* f : {"one", "two", "three"}) list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
    list(LB_SETCURSEL, 0);
    EXPECT_TRUE(notes.empty()) << "LB_SETCURSEL is no user selection";
    SetFocus(item(300));
    // The selection was set to index 0 silently, so Down moves it to 1, and this change made by
    // the user is noted.
    press(VK_DOWN);
    EXPECT_EQ(list(LB_GETCURSEL), 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].id, 300);
    EXPECT_EQ(notes[0].code, LBN_SELCHANGE);
    RECT r;
    GetWindowRect(item(300), &r);
    // Three pixels below the top edge is within the first row, so the selection goes back to index
    // 0 and a second note arrives.
    click_at(POINT{static_cast<std::int16_t>(r.left + 10), static_cast<std::int16_t>(r.top + 3)});
    EXPECT_EQ(list(LB_GETCURSEL), 0) << "a click selects the item under the pointer";
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(Controls, ListBoxScrollBarScrollsWhenItemsDoNotFit) {
    char name[16];
    for (int i = 0; i < 30; ++i) {
        // The number is padded to two digits so that the sorted order is also the numeric one.
        wsprintf(name, "item %02d", i);
        list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    RECT r;
    GetWindowRect(item(300), &r);
    // Four pixels in from the lower right corner is the lower arrow of the list's own scroll bar.
    click_at(POINT{static_cast<std::int16_t>(r.right - 4), static_cast<std::int16_t>(r.bottom - 4)});
    EXPECT_EQ(list(LB_GETTOPINDEX), 1) << "the lower arrow scrolls one item";
    EXPECT_EQ(list(LB_GETCURSEL), LB_ERR) << "scrolling selects nothing";

    // WM_VSCROLL, as the mouse wheel sends it: three lines a notch, never past either end.
    for (int i = 0; i < 3; ++i) list(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(list(LB_GETTOPINDEX), 4);
    for (int i = 0; i < 6; ++i) list(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(list(LB_GETTOPINDEX), 0);
    list(WM_VSCROLL, SB_BOTTOM);
    const LRESULT last_top = list(LB_GETTOPINDEX);
    // With 30 items, a last top index above 20 means that fewer than ten rows fit. One more line
    // down must then change nothing.
    EXPECT_GT(last_top, 20);
    list(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(list(LB_GETTOPINDEX), last_top);
    EXPECT_EQ(list(LB_GETCURSEL), LB_ERR);
}

TEST_F(Controls, EditRefusesTextPastItsLimitAndEditsAtTheCaret) {
    SendMessage(item(302), EM_LIMITTEXT, 5, 0);
    SetFocus(item(302));
    // The limit is five characters, so f and g are refused.
    type("abcdefg");
    EXPECT_EQ(text_of(item(302)), "abcde");
    press(VK_HOME);
    press(VK_DELETE);
    EXPECT_EQ(text_of(item(302)), "bcde");
    press(VK_END);
    press(VK_BACK);
    EXPECT_EQ(text_of(item(302)), "bcd");
    // The caret moves from the end to between c and d, so X makes "bcXd".
    press(VK_LEFT);
    type("X");
    EXPECT_EQ(text_of(item(302)), "bcXd");
    // The selection runs from 0 to 0xFFFF, which takes in the whole text, so one typed letter
    // replaces all of it.
    SendMessage(item(302), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    type("z");
    EXPECT_EQ(text_of(item(302)), "z") << "typing replaces the selection";
}

TEST_F(Controls, PasswordFieldShowsOnlyMaskCharacters) {
    // The plain field has the same size and style as the password field apart from ES_PASSWORD, so
    // holding "***" it serves as the picture to compare with.
    SetWindowText(item(302), "***");
    SetFocus(item(301));
    type("abc");
    EXPECT_EQ(text_of(item(301)), "abc") << "the program reads what was typed";
    SetFocus(item(304));  // neither field shows a caret now
    // Painting is forced now, so that the pixels read below are those of the current text.
    UpdateWindow(modeless);
    UpdateWindow(item(301));
    UpdateWindow(item(302));
    HDC masked = GetDC(item(301));
    HDC plain = GetDC(item(302));
    RECT r;
    GetClientRect(item(301), &r);
    int differences = 0;
    int ink = 0;
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) {
            const COLORREF a = GetPixel(masked, x, y);
            if (a != GetPixel(plain, x, y)) ++differences;
            // Ink is any pixel that is not white. Without this count, two blank fields would also
            // compare as equal.
            if (a != RGB(255, 255, 255)) ++ink;
        }
    }
    ReleaseDC(item(301), masked);
    ReleaseDC(item(302), plain);
    EXPECT_EQ(differences, 0) << "\"abc\" typed in the password field looks exactly like \"***\"";
    EXPECT_GT(ink, 10);
}

}  // namespace

}  // namespace win16::user::testing
