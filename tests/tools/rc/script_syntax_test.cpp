// What the script syntax means: default styles of the control statements, NOT, names from
// #define and #include, string escapes, menu options and integer resource names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "parser.h"
#include "win16/styles.h"
#include "win16/user.h"

namespace {

// A parse failure is recorded with the parser's message but does not stop the test, and the caller
// gets an empty Script. That is why the tests assert the number of dialogs or menus before they
// index into them. The directories in dirs are passed on for finding included files.
rc::Script parse(const std::string& text, const std::vector<std::filesystem::path>& dirs = {}) {
    std::string error;
    auto script = rc::parse_script_text("test.rc", text, dirs, &error);
    EXPECT_TRUE(script.has_value()) << error;
    return script ? *script : rc::Script{};
}

// Bits expected on a control before its own style is added; only an explicit NOT takes one of them
// away.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

// The ids run from 1 to 16 in source order, so a control's id is its index plus one. A new
// statement has to keep that sequence and add its row to the expected table.
TEST(ScriptSyntax, ControlStatementsResolveToClassAndStyle) {
    const auto script = parse(R"(
d DIALOG 1, 2, 3, 4
BEGIN
    LTEXT "l", 1, 0, 0, 1, 1
    RTEXT "r", 2, 0, 0, 1, 1
    CTEXT "c", 3, 0, 0, 1, 1
    PUSHBUTTON "p", 4, 0, 0, 1, 1
    DEFPUSHBUTTON "d", 5, 0, 0, 1, 1
    GROUPBOX "g", 6, 0, 0, 1, 1
    CHECKBOX "k", 7, 0, 0, 1, 1
    AUTOCHECKBOX "a", 8, 0, 0, 1, 1
    RADIOBUTTON "o", 9, 0, 0, 1, 1
    AUTORADIOBUTTON "q", 10, 0, 0, 1, 1
    EDITTEXT 11, 0, 0, 1, 1
    LISTBOX 12, 0, 0, 1, 1
    SCROLLBAR 13, 0, 0, 1, 1
    ICON "pic", 14, 5, 6
    CONTROL "x", 15, "Custom_Class", 0x0042, 1, 2, 3, 4
    CONTROL "y", 16, BUTTON, BS_CHECKBOX, 1, 2, 3, 4
END
)");
    ASSERT_EQ(script.dialogs.size(), 1u);
    const auto& c = script.dialogs[0].controls;
    // Styles are given without kChild. CONTROL takes the style as written: CHECKBOX brings
    // WS_TABSTOP, while CONTROL with BS_CHECKBOX does not. The bare word BUTTON becomes "button",
    // and a quoted custom class keeps its case.
    const struct {
        const char* class_name;
        std::uint32_t style;
    } expected[] = {
        {"static", SS_LEFT | WS_GROUP},
        {"static", SS_RIGHT | WS_GROUP},
        {"static", SS_CENTER | WS_GROUP},
        {"button", BS_PUSHBUTTON | WS_TABSTOP},
        {"button", BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"button", BS_GROUPBOX},
        {"button", BS_CHECKBOX | WS_TABSTOP},
        {"button", BS_AUTOCHECKBOX | WS_TABSTOP},
        {"button", BS_RADIOBUTTON},
        {"button", BS_AUTORADIOBUTTON},
        {"edit", ES_LEFT | WS_BORDER | WS_TABSTOP},
        {"listbox", LBS_NOTIFY | WS_BORDER},
        {"scrollbar", SBS_HORZ},
        {"static", SS_ICON},
        {"Custom_Class", 0x0042},
        {"button", BS_CHECKBOX},
    };
    // Fatal on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(c.size(), std::size(expected));
    for (std::size_t i = 0; i < c.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i].id, static_cast<int>(i + 1));
        EXPECT_EQ(c[i].class_name, expected[i].class_name);
        EXPECT_EQ(c[i].style, kChild | expected[i].style);
    }
    // ICON is written with a position but no size here, so its width and height stay 0.
    EXPECT_EQ(c[13].text, "pic");
    EXPECT_EQ(c[13].x, 5);
    EXPECT_EQ(c[13].cx, 0);
    EXPECT_EQ(c[14].cy, 4);
    // Without STYLE a dialog is a bordered pop-up with a system menu.
    EXPECT_EQ(script.dialogs[0].style, WS_POPUP | WS_BORDER | WS_SYSMENU);
}

// Terms apply from left to right, so NOT clears a bit set earlier in the same STYLE line as well
// as a default. Giving STYLE also replaces the default dialog style: WS_SYSMENU is absent from the
// result.
TEST(ScriptSyntax, StylesAddAndNotRemoves) {
    const auto script = parse(R"(
d DIALOG 0, 0, 1, 1
STYLE WS_POPUP | WS_VISIBLE | NOT WS_VISIBLE | DS_SYSMODAL
CAPTION "T"
FONT 8, "Helv"
BEGIN
    PUSHBUTTON "a", 1, 0, 0, 1, 1, NOT WS_TABSTOP | WS_DISABLED
    EDITTEXT 2, 0, 0, 1, 1, ES_PASSWORD | NOT WS_BORDER
    CONTROL "c", 3, "static", SS_RIGHT | NOT WS_VISIBLE, 0, 0, 1, 1
    LTEXT "n", -1, 0, 0, 1, 1
END
)");
    ASSERT_EQ(script.dialogs.size(), 1u);
    const auto& d = script.dialogs[0];
    // A caption brings WS_CAPTION and a font DS_SETFONT, as the Windows compiler did.
    EXPECT_EQ(d.style, WS_POPUP | DS_SYSMODAL | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.font_name, "Helv");
    EXPECT_EQ(d.font_size, 8);
    // NOT removes the default WS_TABSTOP, while WS_DISABLED is added to what remains.
    EXPECT_EQ(d.controls[0].style, kChild | BS_PUSHBUTTON | WS_DISABLED);
    EXPECT_EQ(d.controls[1].style, kChild | ES_LEFT | ES_PASSWORD | WS_TABSTOP);
    // NOT reaches the common child bits too: WS_VISIBLE is gone and only WS_CHILD is left of
    // kChild.
    EXPECT_EQ(d.controls[2].style, WS_CHILD | SS_RIGHT);
    // The id stays signed: -1 is not turned into 65535.
    EXPECT_EQ(d.controls[3].id, -1);
}

TEST(ScriptSyntax, DefinesIncludesAndExpressions) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("vmr_rc_syntax_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it.
    std::ofstream(dir / "ids.h") << "// ids of the test\n#define IDD_BASE 2000\n#define IDC_FIRST (IDD_BASE + 2)\n";
    const auto script = parse(R"(
#include <windows.h>
#include "ids.h"
#define WIDE 0x10 | 0x01   /* 17 */
d DIALOG 0, 0, WIDE, 10 - 3
BEGIN
    LTEXT "a", IDC_FIRST, -4, ~0, WIDE + 1, 1
END
)",
                              {dir});
    // Removed before the first ASSERT, since a failing one returns from the test and would leave
    // the directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].cx, 17);
    EXPECT_EQ(script.dialogs[0].cy, 7);
    const auto& c = script.dialogs[0].controls.at(0);
    // IDC_FIRST is defined through IDD_BASE in the included header: 2000 + 2.
    EXPECT_EQ(c.id, 2002);
    EXPECT_EQ(c.x, -4);
    EXPECT_EQ(c.y, -1);
    // The result is 18 whether WIDE counts as a value, 17 + 1, or as spliced text, 0x10 | (0x01 +
    // 1).
    EXPECT_EQ(c.cx, 18);
}

TEST(ScriptSyntax, StringEscapesAndCharacterSet) {
    // An ordinary literal rather than a raw one, because the script must contain the two bytes C2
    // A9 themselves. A doubled backslash here is a single one in the script.
    const auto script = parse(
        "m MENU\nBEGIN\n"
        "  MENUITEM \"tab\\there\", 1\n"
        "  MENUITEM \"say \"\"hi\"\" \\\"now\\\"\", 2\n"
        "  MENUITEM \"\\251 \xC2\xA9 \\xE9\\x41\", 3\n"
        "END\n");
    ASSERT_EQ(script.menus.size(), 1u);
    const auto& items = script.menus[0].items;
    EXPECT_EQ(*items[0].text, "tab\there");
    EXPECT_EQ(*items[1].text, "say \"hi\" \"now\"");
    // Octal \251 is 2*64 + 5*8 + 1 = 169, or A9; the UTF-8 pair C2 A9 becomes that same single
    // byte. The expected literal is split before the A because C++ would otherwise read it as
    // another hex digit of \xE9.
    EXPECT_EQ(*items[2].text,
              "\xA9 \xA9 \xE9"
              "A");
}

TEST(ScriptSyntax, MenusWithOptionsAndNestedPopups) {
    // Braces and BEGIN/END are mixed on purpose: either pair may enclose a block at any depth
    // shown here.
    const auto script = parse(R"(
// a comment
7 MENU DISCARDABLE
{
    POPUP "&File"
    {
        MENUITEM "&Open", 10, GRAYED
        MENUITEM "&Ticked", 11, CHECKED, INACTIVE
        POPUP "&More", MENUBREAK
        BEGIN
            MENUITEM "&Deep", 12
        END
    }
    MENUITEM "&Quit", 13, HELP
}
)");
    ASSERT_EQ(script.menus.size(), 1u);
    const auto& menu = script.menus[0];
    // A resource named by a number has an id and no text.
    EXPECT_FALSE(menu.name.text.has_value());
    EXPECT_EQ(menu.name.id, 7);
    ASSERT_EQ(menu.items.size(), 2u);
    const auto& file = menu.items[0];
    EXPECT_EQ(file.flags, MF_POPUP);
    ASSERT_EQ(file.popup.size(), 3u);
    EXPECT_EQ(file.popup[0].flags, MF_GRAYED);
    // Options separated by commas are combined into one flag word, and INACTIVE maps to
    // MF_DISABLED.
    EXPECT_EQ(file.popup[1].flags, MF_CHECKED | MF_DISABLED);
    EXPECT_EQ(file.popup[2].flags, MF_POPUP | MF_MENUBREAK);
    EXPECT_EQ(file.popup[2].popup.at(0).id, 12);
    EXPECT_EQ(menu.items[1].flags, MF_HELP);
    EXPECT_EQ(menu.items[1].id, 13);
}

}  // namespace
