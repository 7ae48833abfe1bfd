/*
 * Supplies dialog templates that tests create by name, and turns test actions into host input.
 * SetUp registers the table for the test's instance once the base fixture is ready, and TearDown
 * withdraws it before the base is taken down. Five templates draw on three control arrays, the
 * plain one being shared by three of them. Typing goes through press and clicking through
 * click_at; both inject events and then pump with the current modeless dialog, so the effects can
 * be checked as soon as they return.
 */
#include "dialog_fixture.h"

#include <array>

namespace win16::user::testing {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// A form with a label, an edit field, a check box, a radio group and two push buttons.
constexpr std::array<DialogControlResource, 8> kFormControls{{
    {-1, "static", kChild | SS_LEFT, 4, 4, 30, 10, "&Name:"},
    {100, "edit", kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, 36, 4, 60, 12, ""},
    {101, "button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 12, "&Check"},
    {102, "button", kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 34, 60, 12, "Red"},
    {103, "button", kChild | BS_AUTORADIOBUTTON, 4, 46, 60, 12, "Green"},
    {104, "button", kChild | BS_AUTORADIOBUTTON, 4, 58, 60, 12, "Blue"},
    {1, "button", kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 4, 74, 40, 14, "OK"},
    {200, "button", kChild | BS_PUSHBUTTON | WS_TABSTOP, 50, 74, 40, 14, "&Apply"},
}};

// The same form without a default push button.
constexpr std::array<DialogControlResource, 2> kPlainControls{{
    {100, "edit", kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, 4, 4, 60, 12, ""},
    {200, "button", kChild | BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14, "&Apply"},
}};

// One of each control the program's dialogs use.
constexpr std::array<DialogControlResource, 9> kControlControls{{
    {300, "listbox", kChild | LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 4, 4, 80, 40, ""},
    {301, "edit", kChild | ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 90, 4, 60, 12, ""},
    {302, "edit", kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, 90, 20, 60, 12, ""},
    {303, "scrollbar", kChild | SBS_VERT | WS_TABSTOP, 160, 4, 9, 12, ""},
    {304, "button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 4, 50, 60, 12, "Box"},
    {305, "button", kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 62, 60, 12, "One"},
    {306, "button", kChild | BS_AUTORADIOBUTTON, 4, 74, 60, 12, "Two"},
    {307, "button", kChild | BS_GROUPBOX | WS_GROUP, 70, 50, 60, 40, "Group"},
    {308, "static", kChild | SS_RIGHT | WS_BORDER, 90, 36, 60, 12, "7"},
}};

// Each entry gives the name, style, position, size and caption, and ends with its control array.
// The templates refer to those arrays without listing the controls again, so a change to
// kPlainControls alters PLAIN, SYSMODAL and ABSOLUTE together. SYSMODAL alone lacks WS_VISIBLE.
const std::array<DialogResource, 5> kDialogs{{
    {{"CONTROLS", 0},
     WS_POPUP | WS_CAPTION | WS_VISIBLE,
     4,
     4,
     180,
     100,
     "Controls",
     nullptr,
     nullptr,
     nullptr,
     0,
     kControlControls},
    {{"FORM", 0},
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
     10,
     10,
     120,
     96,
     "Form",
     nullptr,
     nullptr,
     nullptr,
     0,
     kFormControls},
    {{"PLAIN", 0},
     WS_POPUP | WS_CAPTION | WS_VISIBLE,
     10,
     10,
     80,
     40,
     "Plain",
     nullptr,
     nullptr,
     nullptr,
     0,
     kPlainControls},
    {{"SYSMODAL", 0},
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SYSMODAL,
     10,
     10,
     80,
     40,
     "Entry",
     nullptr,
     nullptr,
     nullptr,
     0,
     kPlainControls},
    {{"ABSOLUTE", 0},
     WS_POPUP | WS_CAPTION | DS_ABSALIGN | WS_VISIBLE,
     10,
     10,
     80,
     40,
     "Absolute",
     nullptr,
     nullptr,
     nullptr,
     0,
     kPlainControls},
}};

// Only the dialog part is filled. The table has static lifetime, so the pointer registered in
// SetUp stays valid through every test.
const ResourceTable kTable{{}, kDialogs, {}, {}};

// Letter key codes equal the capital letters, so without shift 'C' is moved by 'a' - 'A' to 'c'.
// Shift makes no difference to digits. A key that types nothing, such as an arrow, gives 0.
char char_of(WORD vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
    if (vk == VK_SPACE) return ' ';
    if (vk == VK_RETURN) return '\r';
    if (vk == VK_ESCAPE) return 27;
    if (vk == VK_TAB) return '\t';
    if (vk == VK_BACK) return '\b';
    return 0;
}

}  // namespace

void DialogTest::SetUp() {
    UserTest::SetUp();
    register_resources(instance, &kTable);
}

void DialogTest::TearDown() {
    // A null table withdraws the registration while the base fixture is still up.
    register_resources(instance, nullptr);
    UserTest::TearDown();
}

// As the headless host types a chord: the modifiers ride on the key's own events.
void DialogTest::press(WORD vk, bool shift, bool alt) {
    host::InputEvent down = key_down(vk, alt);
    down.shift = shift;
    // The character travels with the key-down only; the release carries just the key and its
    // modifiers.
    down.ch = char_of(vk, shift);
    inject_input(down);
    host::InputEvent up = key_up(vk, alt);
    up.shift = shift;
    inject_input(up);
    pump(modeless);
}

// Turns text into key presses, one character at a time: 'b' becomes key 'B' without shift, and 'B'
// the same key with it. Other characters are passed as key codes unchanged, which suits digits and
// spaces, so keep test text to letters, digits and spaces.
void DialogTest::type(const std::string& text) {
    for (char ch : text) {
        const bool upper = ch >= 'A' && ch <= 'Z';
        const WORD vk = static_cast<WORD>(upper ? ch : (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch);
        press(vk, upper);
    }
}

// The pointer is moved to the spot before the press, as a real mouse would be. The dialog is
// pumped once, after all three events are in.
void DialogTest::click_at(POINT p) {
    inject_input(mouse_move(p.x, p.y));
    inject_input(button_down(p.x, p.y));
    inject_input(button_up(p.x, p.y));
    pump(modeless);
}

void DialogTest::click_control(HWND control) { click_at(centre_of(control)); }

// The result is in screen coordinates, as the injected mouse events need. A box from 101 to 119
// gives 110, and an odd sum is rounded by the integer division.
POINT centre_of(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
}

std::string text_of(HWND hwnd) {
    char buffer[256];
    const int n = GetWindowText(hwnd, buffer, sizeof buffer);
    // Only the length GetWindowText reports is copied, with a negative one taken as empty. Text
    // longer than 255 characters would come back cut, because the buffer also holds the
    // terminator.
    return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace win16::user::testing
