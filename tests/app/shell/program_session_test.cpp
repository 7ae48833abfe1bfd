// The whole program on the headless host: its windows at start, the start-up password and
// the end of the Windows session, seen through `state` reports and WIN.INI.
#include <gtest/gtest.h>

#include "vmr_process.h"

namespace shell_test {
namespace {

using nlohmann::json;
using Templates = std::vector<std::string>;

// The settings dialog fills the main window from start to end; no other dialog is open.
const Templates kSettingsOnly{"SETTINGS_BOX"};

class ProgramSessionTest : public ::testing::Test {
protected:
    VmrSession session;
};

TEST_F(ProgramSessionTest, FullScreenWindowCoversTheScreenExactlyAndStartsHidden) {
    const struct {
        const char* display;
        int width;
        int height;
    } cases[] = {{"640x480x24", 640, 480}, {"1024x768x24", 1024, 768}, {"800x600x4", 800, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const VmrRun run = session.run("state\n", {std::string("--display=") + c.display});
        ASSERT_EQ(run.exit_code, 0) << run.errors;
        ASSERT_EQ(run.states.size(), 1u);
        const json full = window_of(run.states[0], "fs_class");
        ASSERT_FALSE(full.is_null()) << run.states[0].dump();
        EXPECT_EQ(full["x"], 0);
        EXPECT_EQ(full["y"], 0);
        EXPECT_EQ(full["w"], c.width);
        EXPECT_EQ(full["h"], c.height);
        EXPECT_EQ(full["client_w"], c.width);
        EXPECT_EQ(full["client_h"], c.height);
        EXPECT_EQ(full["visible"], false);
        EXPECT_EQ(full["title"], "");
        const json main = window_of(run.states[0], "vmr_class");
        ASSERT_FALSE(main.is_null());
        EXPECT_EQ(main["title"], "Vistamere");
        EXPECT_EQ(main["visible"], true);
        EXPECT_EQ(main["active"], true);
    }
}

TEST_F(ProgramSessionTest, MainWindowClientAreaHoldsTheSettingsDialogUnderItsMenuBar) {
    // The system font's base units are 8 and 16: 198 x 162 dialog units are 396 x 324.
    for (const char* display : {"640x480x4", "1024x768x24"}) {
        SCOPED_TRACE(display);
        const VmrRun run = session.run("state\n", {std::string("--display=") + display});
        ASSERT_EQ(run.exit_code, 0) << run.errors;
        ASSERT_EQ(run.states.size(), 1u);
        const json main = window_of(run.states[0], "vmr_class");
        ASSERT_FALSE(main.is_null());
        EXPECT_EQ(main["client_w"], 396);
        EXPECT_EQ(main["client_h"], 324);
        // No sizing frame: the outer size adds only the thin border, the caption and the menu bar.
        EXPECT_EQ(main["w"], 398);
        EXPECT_GT(main["h"].get<int>(), 324 + 20 + 2);
    }
}

// The About box as the state report shows it, on top of the main window.
void expect_about_open(const json& state) {
    ASSERT_EQ(dialog_templates(state), (Templates{"ABOUTBOX", "SETTINGS_BOX"})) << state.dump();
    const json& about = state["dialogs"][0];
    EXPECT_EQ(about["template"], "ABOUTBOX");
    EXPECT_EQ(about["caption"], "About");
    EXPECT_EQ(about["modal"], true);
    bool ok_seen = false;
    for (const json& control : about["controls"]) {
        if (control["id"] == 1) {
            ok_seen = true;
            EXPECT_EQ(control["text"], "&Ok");
        }
    }
    EXPECT_TRUE(ok_seen);
    EXPECT_EQ(state["windows"][0]["title"], "About");
    EXPECT_EQ(state["windows"][0]["active"], true);
    EXPECT_EQ(state["focus"]["id"], 1) << "the default button has the focus";
    EXPECT_EQ(window_of(state, "vmr_class")["active"], false);
}

TEST_F(ProgramSessionTest, AboutBoxOpensFromTheHelpMenuAndClosesWithOkOrEsc) {
    const struct {
        const char* name;
        const char* open;
        const char* close;
    } cases[] = {
        {"keys, Ok", "key ALT+H\nkey A\n", "click-control 1\n"},
        {"keys, Esc", "key ALT+H\nkey A\n", "key ESCAPE\n"},
        {"keys, Enter", "key ALT+H\nkey A\n", "key RETURN\n"},
        // "Help" is the menu bar's first title; "About..." the sixth line of its pop-up.
        {"mouse, Ok", "click 40 50\nkey UP\nkey RETURN\n", "click-control 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VmrRun run = session.run(std::string("state\n") + c.open + "state\n" + c.close + "state\n",
                                       {"--display=640x480x24"});
        ASSERT_EQ(run.exit_code, 0) << run.errors;
        ASSERT_EQ(run.states.size(), 3u) << run.errors;
        EXPECT_EQ(dialog_templates(run.states[0]), kSettingsOnly);
        expect_about_open(run.states[1]);
        const json& after = run.states[2];
        EXPECT_EQ(dialog_templates(after), kSettingsOnly) << after.dump();
        EXPECT_EQ(window_of(after, "vmr_class")["active"], true);
        EXPECT_EQ(after["objects"]["procinstance"], run.states[0]["objects"]["procinstance"]);
    }
}

TEST_F(ProgramSessionTest, HelpMenuItemsOpenTheHelpWindow) {
    const struct {
        const char* mnemonic;
        const char* title;  // the help file's own title
    } cases[] = {{"I", "Vistamere Help"}, {"C", "Vistamere Help"}, {"P", "Vistamere Help"}, {"U", "Using Help"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        const VmrRun run = session.run(std::string("key ALT+H\nkey ") + c.mnemonic + "\nstate\n");
        ASSERT_EQ(run.exit_code, 0) << run.errors;
        ASSERT_EQ(run.states.size(), 1u);
        const json& state = run.states[0];
        const json help = window_of(state, "win16_help");
        ASSERT_FALSE(help.is_null()) << state.dump();
        EXPECT_EQ(help["title"], c.title);
        EXPECT_EQ(help["visible"], true);
        EXPECT_EQ(top_visible_class(state), "win16_help");
        EXPECT_EQ(dialog_templates(state), kSettingsOnly);
    }
}

// Written as a person would leave it: odd spacing and a delay beyond its bounds, which
// loading clamps in memory without marking anything changed.
constexpr const char* kUntouchedIni =
    "[windows]\r\nload=\r\n\r\n[Vistamere]\r\nBLANKER_DELAY=500\r\nCYCLE_DELAY = 0\r\n";

TEST_F(ProgramSessionTest, EndSessionWithWParamZeroEndsTheProgramAndWritesNothingUnchanged) {
    session.write_win_ini(kUntouchedIni);
    // The state after the message never comes: the program has ended by then.
    const VmrRun run = session.run("state\nendsession\nwait 5000\nstate\n");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(session.win_ini(), kUntouchedIni);
}

TEST_F(ProgramSessionTest, CloseEndsTheProgramWithoutCreatingWinIni) {
    const VmrRun run = session.run("close\nwait 5000\nstate\n");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_TRUE(run.states.empty());
    EXPECT_FALSE(std::filesystem::exists(session.windows_dir() / "WIN.INI"));
}

constexpr const char* kProtectedStartIni = "[Vistamere]\r\nPASSWORD START=1\r\nPASSWORD=Tulip7\r\n";

// The entry dialog as the state report shows it.
void expect_password_entry_open(const json& state) {
    ASSERT_FALSE(state["dialogs"].empty()) << state.dump();
    const json& dialog = state["dialogs"][0];
    EXPECT_EQ(dialog["template"], "PASSWORD_ENTRY");
    EXPECT_EQ(dialog["caption"], "Password Entry");
    EXPECT_EQ(dialog["modal"], true);
    const json main = window_of(state, "vmr_class");
    ASSERT_FALSE(main.is_null());
    EXPECT_EQ(main["visible"], false) << "the main window shows only after the password";
    EXPECT_TRUE(window_of(state, "fs_class").is_null()) << "the full-screen window comes after the password";
}

TEST_F(ProgramSessionTest, ProtectedStartGoesOnWithTheRightPassword) {
    session.write_win_ini(kProtectedStartIni);
    const VmrRun run = session.run("state\ntype Tulip7\nstate\nkey RETURN\nstate\n");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 3u);
    expect_password_entry_open(run.states[0]);
    // The field shows a star for each typed character.
    const json& controls = run.states[1]["dialogs"][0]["controls"];
    bool field_seen = false;
    for (const json& control : controls) {
        if (control["id"] == 7000) {
            field_seen = true;
            EXPECT_EQ(control["text"], "******");
        }
    }
    EXPECT_TRUE(field_seen) << run.states[1].dump();

    const json& after = run.states[2];
    EXPECT_EQ(dialog_templates(after), kSettingsOnly) << after.dump();
    EXPECT_EQ(window_of(after, "vmr_class")["visible"], true);
    EXPECT_EQ(window_of(after, "vmr_class")["active"], true);
    EXPECT_EQ(window_of(after, "fs_class")["visible"], false);
}

TEST_F(ProgramSessionTest, ProtectedStartEndsOnAWrongPasswordOrEsc) {
    const struct {
        const char* name;
        const char* answer;
    } cases[] = {
        {"wrong password", "type Tulip8\nkey RETURN\n"},
        {"other case", "type tulip7\nkey RETURN\n"},
        {"Esc", "type Tulip7\nkey ESCAPE\n"},
        {"Alt+F4", "key ALT+F4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.write_win_ini(kProtectedStartIni);
        const VmrRun run = session.run(std::string("state\n") + c.answer + "wait 2000\nstate\n");
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        // Only the report made while the dialog was open: the program ended after it.
        ASSERT_EQ(run.states.size(), 1u) << run.lines.size();
        expect_password_entry_open(run.states[0]);
        EXPECT_EQ(session.win_ini(), kProtectedStartIni) << "nothing is saved on the way out";
    }
}

// Each outside library is bound at start: without it the program does not start at all.
TEST_F(ProgramSessionTest, AMissingModuleStopsTheStartAndNamesIt) {
    const struct {
        const char* missing;
        const char* module;
    } cases[] = {{"dravelt.so", "DRAVELT"}, {"sorndec.so", "SORNDEC"}, {"varnoke.so", "VARNOKE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const std::filesystem::path folder = session.work_dir() / (std::string("without-") + c.module);
        session.use_executable(copy_program(folder, {c.missing}));
        const VmrRun run = session.run("state\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.states.empty()) << "no window was made";
        const std::string expected = std::string("vmr: cannot start: cannot load module ") + c.module + ": " +
                                     (std::filesystem::canonical(folder) / "lib" / c.missing).string() +
                                     " does not exist\n";
        EXPECT_EQ(run.errors, expected);
    }
}

}  // namespace
}  // namespace shell_test
