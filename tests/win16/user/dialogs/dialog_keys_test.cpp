// The dialog manager's keyboard interface, on a modeless form: tab order, groups, Enter,
// Esc and mnemonics, checked through where the focus goes and which commands arrive.
#include "dialog_fixture.h"

namespace win16::user::testing {

namespace {

// Ids of the clicked controls in the order they arrive. It stands outside the fixture because
// record_proc is a plain callback with no fixture to reach; SetUp empties it before each test.
std::vector<int> commands;
BOOL initial_answer = TRUE;

BOOL CALLBACK record_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // After FALSE the dialog manager sets no focus of its own, so the procedure does. 102 is
        // not the first tab stop (100), which lets a test tell the two outcomes apart.
        if (!initial_answer) SetFocus(GetDlgItem(dialog, 102));
        return initial_answer;
    }
    // Commands only: focus and change notifications of the edit field are not wanted here.
    if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
        // BN_CLICKED is 0, so the IDOK and IDCANCEL that Enter and Esc produce, with nothing in
        // the high word of lParam, are recorded here as well as real button clicks.
        commands.push_back(static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogKeys : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        commands.clear();
        initial_answer = TRUE;
    }
    // WM_INITDIALOG arrives inside CreateDialog, so initial_answer must be set before this call.
    // The dialog is kept in modeless, which later presses rely on.
    HWND open(const char* name) {
        modeless = CreateDialog(instance, name, HWND(), record_proc);
        pump(modeless);
        return modeless;
    }
    // 0 stands for no focus at all, so a lost focus fails a comparison with a control's id.
    int focus_id() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
};

TEST_F(DialogKeys, InitialFocusIsTheFirstTabStopWhenTheProcedureSaysTrue) {
    const HWND dialog = open("FORM");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(focus_id(), 100);
    // The low word of the reply is the id; the high word holds the DC_HASDEFID flag and is masked
    // off.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0) & 0xFFFF, 1) << "the template's BS_DEFPUSHBUTTON is the default";
}

TEST_F(DialogKeys, TabAndShiftTabWalkTheTabStopsAndWrap) {
    open("FORM");
    std::vector<int> forward;
    for (int i = 0; i < 5; ++i) {
        press(VK_TAB);
        forward.push_back(focus_id());
    }
    // From 100, five Tabs give 101, 102, 1, 200 and round to 100 again. Radio buttons 103 and 104
    // are skipped, since their group is entered at one button only.
    EXPECT_EQ(forward, (std::vector<int>{101, 102, 1, 200, 100}));
    press(VK_TAB, true);
    EXPECT_EQ(focus_id(), 200);
    press(VK_TAB, true);
    EXPECT_EQ(focus_id(), 1);
}

TEST_F(DialogKeys, ShiftIsReadAsItWasWhenTheKeyWasPressed) {
    open("FORM");
    // A fast typist: Shift is already up again before the program reads the Tab.
    host::InputEvent shift = key_down(VK_SHIFT);
    // The event itself carries the Shift state of its moment. All four events are queued before
    // pump reads the first, so a Tab judged by the state at the end of the queue would go forward
    // to 101.
    shift.shift = true;
    inject_input(shift);
    host::InputEvent tab = key_down(VK_TAB);
    tab.shift = true;
    tab.ch = '\t';
    inject_input(tab);
    tab.kind = host::InputKind::KeyUp;
    inject_input(tab);
    inject_input(key_up(VK_SHIFT));
    pump(modeless);
    EXPECT_EQ(focus_id(), 200) << "Shift+Tab goes back from the first tab stop to the last";
    // GetKeyState sets the top bit of a signed 16-bit value while a key is down, so a value of 0
    // or more means up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "and once all is read, Shift is up";
}

TEST_F(DialogKeys, ArrowsMoveInsideAGroupAndMarkAutomaticRadioButtons) {
    const HWND dialog = open("FORM");
    press(VK_TAB);
    press(VK_TAB);
    ASSERT_EQ(focus_id(), 102);
    press(VK_DOWN);
    EXPECT_EQ(focus_id(), 103);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 103), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 0u);
    // From 103 the two presses go to 104 and then round to 102; Up from there wraps the other way
    // to 104.
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(focus_id(), 102) << "the group wraps at its end, never reaching the push buttons";
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), 0u);
    press(VK_UP);
    EXPECT_EQ(focus_id(), 104);
}

TEST_F(DialogKeys, EnterPressesTheFocusedPushButtonElseTheDefault) {
    open("FORM");
    press(VK_RETURN);  // focus in the edit field: the default button
    EXPECT_EQ(commands, std::vector<int>{1});
    // Emptied so that the next comparison sees the second Enter alone.
    commands.clear();
    press(VK_TAB, true);  // back to "&Apply"
    ASSERT_EQ(focus_id(), 200);
    press(VK_RETURN);
    EXPECT_EQ(commands, std::vector<int>{200});
}

TEST_F(DialogKeys, EnterWithoutDefaultSendsIdOkAndEscSendsIdCancel) {
    open("PLAIN");
    ASSERT_EQ(focus_id(), 100);
    press(VK_RETURN);
    press(VK_ESCAPE);
    EXPECT_EQ(commands, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(DialogKeys, MnemonicsReachTheirControls) {
    const HWND dialog = open("FORM");
    press(VK_TAB);  // the check box: letters are mnemonics here, not text
    press('A');
    EXPECT_EQ(commands, std::vector<int>{200}) << "&Apply is pressed";
    commands.clear();
    press('C');
    EXPECT_EQ(IsDlgButtonChecked(dialog, 101), 1u) << "&Check is clicked and marks itself";
    EXPECT_EQ(commands, std::vector<int>{101});
    press('N', false, true);  // Alt+N: the label hands the focus to the edit field after it
    EXPECT_EQ(focus_id(), 100);
}

TEST_F(DialogKeys, LettersTypedInAnEditFieldAreText) {
    const HWND dialog = open("FORM");
    type("Ab");
    // Taken as a mnemonic, the "A" would have pressed &Apply and put 200 in commands, so the empty
    // list matters as much as the text.
    EXPECT_EQ(text_of(GetDlgItem(dialog, 100)), "Ab");
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeys, FocusComesBackAfterDeactivation) {
    const HWND dialog = open("FORM");
    // The focus is moved off 100 first, so that coming back to 101 shows a remembered control and
    // not the first tab stop chosen afresh.
    press(VK_TAB);
    ASSERT_EQ(focus_id(), 101);
    const HWND other = make_top("other", 300, 300, 100, 80);
    ShowWindow(other, SW_SHOWNORMAL);
    EXPECT_NE(GetFocus(), GetDlgItem(dialog, 101));
    SetActiveWindow(dialog);
    EXPECT_EQ(focus_id(), 101);
}

TEST_F(DialogKeys, FalseFromInitDialogLeavesTheFocusWhereTheProcedurePutIt) {
    initial_answer = FALSE;
    open("FORM");
    EXPECT_EQ(focus_id(), 102);
}

}  // namespace

}  // namespace win16::user::testing
