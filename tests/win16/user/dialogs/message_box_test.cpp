// MessageBox as a person meets it: a modal box owned by a window, with the caption and text
// given, answered by its buttons, Enter and Esc.
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "help_folder_test.h"
#include "user/help/help_viewer.h"

namespace win16::user::testing {

namespace {

std::optional<inspect::WindowInfo> top_dialog() {
    for (const auto& w : inspect::top_level_windows()) {
        if (w.class_name == "#32770" && w.visible) return w;
    }
    return std::nullopt;
}

std::vector<std::string> texts_of(HWND dialog) {
    std::vector<std::string> texts;
    for (const auto& c : inspect::children(dialog)) texts.push_back(c.title);
    return texts;
}

class MessageBoxes : public DialogTest {};

TEST_F(MessageBoxes, ShowsCaptionTextAndIconAndDisablesTheOwner) {
    const HWND owner = make_top("owner");
    ShowWindow(owner, SW_SHOWNORMAL);
    std::optional<inspect::WindowInfo> seen;
    std::vector<std::string> texts;
    std::string first_class;
    host.then([&] {
        seen = top_dialog();
        ASSERT_TRUE(seen);
        texts = texts_of(seen->hwnd);
        first_class = inspect::children(seen->hwnd).front().class_name;
        EXPECT_FALSE(IsWindowEnabled(owner));
        inject_input(key_down(VK_RETURN));
        inject_input(key_up(VK_RETURN));
    });
    EXPECT_EQ(MessageBox(owner, "No timers are available!", "Vistamere", MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->title, "Vistamere");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No timers are available!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "OK"), texts.end());
    EXPECT_EQ(first_class, "static") << "the icon comes first";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(top_dialog());
}

TEST_F(MessageBoxes, EscAnswersCancelOrTheOnlyButton) {
    const HWND owner = make_top("owner");
    auto escape = [] {
        inject_input(key_down(VK_ESCAPE));
        inject_input(key_up(VK_ESCAPE));
    };
    host.then(escape);
    EXPECT_EQ(MessageBox(owner, "Sure?", "Question", MB_OKCANCEL), IDCANCEL);
    host.then(escape);
    EXPECT_EQ(MessageBox(owner, "Done.", "Note", MB_OK), IDOK);
}

// The help window, on a small help file of the test's own in the folder of help files.
class HelpWindow : public HelpFolderTest {
protected:
    void SetUp() override {
        HelpFolderTest::SetUp();
        help::HelpFile file;
        file.topics.push_back({"contents",
                               "Test Help",
                               {"Contents"},
                               {{help::ParagraphKind::Text, {{help::SpanKind::Link, "Controls", 1}}}}});
        file.topics.push_back({"controls",
                               "The Controls",
                               {"Controls", "Shared"},
                               {{help::ParagraphKind::Text, {{help::SpanKind::Text, "Buttons.", 0}}}}});
        file.topics.push_back(
            {"other", "Other", {"Shared"}, {{help::ParagraphKind::Text, {{help::SpanKind::Text, "More.", 0}}}}});
        write_help("TEST.HLP", file);
    }
};

TEST_F(HelpWindow, OpensOnContentsOrAKeywordAndQuitCloses) {
    const HWND owner = make_top("owner");
    EXPECT_TRUE(WinHelp(owner, "test.hlp", HELP_INDEX, 0));
    EXPECT_EQ(help::shown_topic(), "contents");
    const HWND window = FindWindow("win16_help", nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(text_of(window), "Test Help");
    EXPECT_TRUE(WinHelp(owner, "test.hlp", HELP_KEY, reinterpret_cast<DWORD_PTR>("controls")));
    EXPECT_EQ(help::shown_topic(), "controls") << "keywords are found without regard to case";
    EXPECT_EQ(FindWindow("win16_help", nullptr), window) << "one help window, reused";
    EXPECT_TRUE(WinHelp(owner, "", HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(help::shown_topic());
}

// The help window belongs to the program that asked for it, as a dialog would: when another
// program brings that program's window to the top, its open help keeps the keyboard.
TEST_F(HelpWindow, BringingTheAskingWindowToTheTopGivesTheKeyboardBackToItsHelp) {
    const HWND asking = make_top("asking");
    const HWND other = make_top("other", 300, 10);
    ShowWindow(asking, SW_SHOWNORMAL);
    ShowWindow(other, SW_SHOWNORMAL);
    ASSERT_TRUE(WinHelp(asking, "test.hlp", HELP_INDEX, 0));
    const HWND help = FindWindow("win16_help", nullptr);
    ASSERT_EQ(GetActiveWindow(), help);

    SetActiveWindow(other);
    EXPECT_TRUE(BringWindowToTop(asking));
    EXPECT_EQ(GetActiveWindow(), help);
    EXPECT_EQ(inspect::top_level_windows().front().hwnd, help);
    EXPECT_EQ(inspect::top_level_windows()[1].hwnd, asking) << "the asking window right behind its help";

    // Once the user works in the window itself again, that is where the keyboard comes back.
    SetActiveWindow(asking);
    SetActiveWindow(other);
    EXPECT_TRUE(BringWindowToTop(asking));
    EXPECT_EQ(GetActiveWindow(), asking);

    // Help asked for by another window since belongs to that one.
    ASSERT_TRUE(WinHelp(asking, "test.hlp", HELP_INDEX, 0));
    ASSERT_EQ(GetActiveWindow(), help);
    ASSERT_TRUE(WinHelp(other, "test.hlp", HELP_INDEX, 0));
    SetActiveWindow(other);
    EXPECT_TRUE(BringWindowToTop(asking));
    EXPECT_EQ(GetActiveWindow(), asking);
    SetActiveWindow(help);
    SetActiveWindow(asking);
    EXPECT_TRUE(BringWindowToTop(other));
    EXPECT_EQ(GetActiveWindow(), help);
}

TEST_F(HelpWindow, LinksAndBackMoveBetweenTopics) {
    ASSERT_TRUE(WinHelp(HWND(), "TEST.HLP", HELP_INDEX, 0));
    const HWND window = FindWindow("win16_help", nullptr);
    SetFocus(window);
    inject_input(key_down(VK_TAB));  // the first link
    inject_input(key_down(VK_RETURN));
    pump();
    EXPECT_EQ(help::shown_topic(), "controls");
    inject_input(key_down(VK_BACK));
    pump();
    EXPECT_EQ(help::shown_topic(), "contents");
}

TEST_F(HelpWindow, AKeywordOfSeveralTopicsOffersThemToChooseFrom) {
    ASSERT_TRUE(WinHelp(HWND(), "TEST.HLP", HELP_KEY, reinterpret_cast<DWORD_PTR>("Shared")));
    EXPECT_EQ(help::shown_topic(), "keyword:Shared");
    const HWND window = FindWindow("win16_help", nullptr);
    SetFocus(window);
    inject_input(key_down(VK_TAB));  // the second topic's link
    inject_input(key_down(VK_TAB));
    inject_input(key_down(VK_RETURN));
    pump();
    EXPECT_EQ(help::shown_topic(), "other");
}

// A help file named alone comes from the executable's folder, never from the photos folder
// C:\VMR\ (anyone may put files there); a DOS path names whatever file it leads to.
TEST_F(HelpWindow, ANameAloneIsNotLookedUpAmongThePhotos) {
    const std::filesystem::path no_help = dir / "NOHELP";
    std::filesystem::create_directory(no_help);
    set_help_dir(no_help);
    const HWND owner = make_top("owner");
    std::optional<inspect::WindowInfo> box;
    host.then([&] {
        box = top_dialog();
        inject_input(key_down(VK_RETURN));
        inject_input(key_up(VK_RETURN));
    });
    EXPECT_FALSE(WinHelp(owner, "test.hlp", HELP_INDEX, 0));
    EXPECT_TRUE(box) << "no message";
    EXPECT_TRUE(WinHelp(owner, "C:\\VMR\\TEST.HLP", HELP_INDEX, 0));
    EXPECT_EQ(help::shown_topic(), "contents");
}

// Whatever lies under a help file's name, the help engine says it cannot open it: never an
// abort on a directory or a device, never a wait on a FIFO, never a read of /dev/zero.
TEST_F(HelpWindow, AFileThatWillNotDoShowsCannotOpen) {
    std::ofstream(dir / "BROKEN.HLP") << "not a help file";
    std::filesystem::create_directory(dir / "FOLDER.HLP");
    ASSERT_EQ(::mkfifo((dir / "FIFO.HLP").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "ZERO.HLP");
    // Sparse: 16 MiB and one byte of nothing, refused by its size before a byte is read.
    std::ofstream(dir / "HUGE.HLP").close();
    std::filesystem::resize_file(dir / "HUGE.HLP", (16u << 20) + 1);
    const HWND owner = make_top("owner");
    for (const char* name : {"absent.hlp", "broken.hlp", "folder.hlp", "fifo.hlp", "zero.hlp", "huge.hlp"}) {
        std::optional<inspect::WindowInfo> box;
        std::vector<std::string> texts;
        host.then([&] {
            box = top_dialog();
            if (box) texts = texts_of(box->hwnd);
            inject_input(key_down(VK_RETURN));
            inject_input(key_up(VK_RETURN));
        });
        EXPECT_FALSE(WinHelp(owner, name, HELP_INDEX, 0)) << name;
        ASSERT_TRUE(box) << name << ": no message";
        EXPECT_EQ(box->title, "Help");
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Cannot open the help file " + upper + "."), texts.end())
            << name;
        EXPECT_FALSE(FindWindow("win16_help", nullptr)) << name;
    }
    // Using Help reads its own file the same way.
    std::filesystem::create_directory(dir / "WINHELP.HLP");
    std::optional<inspect::WindowInfo> box;
    host.then([&] {
        box = top_dialog();
        inject_input(key_down(VK_RETURN));
        inject_input(key_up(VK_RETURN));
    });
    EXPECT_FALSE(WinHelp(owner, "", HELP_HELPONHELP, 0));
    EXPECT_TRUE(box);
}

}  // namespace

}  // namespace win16::user::testing
