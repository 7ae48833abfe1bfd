/*
 * Checks how load_settings fills the global `app` from the [Vistamere] section of WIN.INI and how
 * save_settings writes it back. Each test starts with a fresh `app` and an empty Windows directory
 * mounted for the win16 runtime, writes the file as plain text where it needs one, then compares
 * fields of `app` or lines of the file. A save depends on app.settings_dirty, so the tests that
 * expect a write set it first. Where a test saves and loads again, it sets `app` back to
 * AppState{} in between, so that the values it compares come from the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include <win16/runtime.h>

#include "settings/password_form.h"
#include "shell/app_state.h"
#include "shell/settings_store.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A Windows directory of its own for each test, with WIN.INI as the test writes it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "windows");
        win16::set_mounts({root_ / "program", root_ / "windows"});
        // `app` is shared by all tests of the process; without this a test would start with the
        // previous one's settings.
        app = AppState{};
    }

    fs::path win_ini() const { return root_ / "windows" / "WIN.INI"; }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is in the file before the next load.
    void write_win_ini(const std::string& text) const { std::ofstream(win_ini()) << text; }

    // A file that does not exist reads as an empty string, which the test that expects no write
    // relies on.
    std::string read_win_ini() const {
        std::ifstream in(win_ini());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The key=value lines of one section, in file order.
    std::vector<std::string> section_lines(const std::string& section) const {
        std::istringstream in(read_win_ini());
        std::vector<std::string> lines;
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            // Lines may end in CR LF; getline leaves the CR, which would spoil the comparisons.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') {
                // Any other header ends the section. The name must match in full and in case.
                inside = line == "[" + section + "]";
            } else if (inside && !line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Unique per process: other checkouts may run the same tests at the same time.
    vmr_test::TempDir scratch_{"vmr-settings"};
    // Refers into scratch_, which must stay declared above it because members are initialised in
    // that order.
    const fs::path& root_ = scratch_.path();
};

TEST_F(SettingsStoreTest, MissingSectionGivesTheDefaults) {
    write_win_ini("[windows]\nload=\n");
    // Loading has to clear this, not just leave the field alone when the key is missing.
    std::strcpy(app.password, "left over");
    load_settings();
    EXPECT_EQ(app.blanker_delay, 10);
    EXPECT_EQ(app.cycle_delay, 10);
    EXPECT_EQ(app.autoload, 0);
    EXPECT_EQ(app.enabled, 1);
    EXPECT_EQ(app.password_back, 0);
    EXPECT_EQ(app.password_start, 0);
    EXPECT_STREQ(app.password, "");
    EXPECT_EQ(app.display_mode, 2003);
    EXPECT_EQ(app.color_mode, 2020);
    EXPECT_EQ(app.photo_index, 0);
}

TEST_F(SettingsStoreTest, EachKeyLandsInItsOwnFieldAsRead) {
    // The two delays differ, so a mix-up of the keys would show. ENABLED=5 and PASSWORD START=-2
    // show that flags are not reduced to 0 or 1, and INDEX=5000 that loading sets no such limit on
    // the photo index.
    write_win_ini(
        "[Vistamere]\n"
        "BLANKER_DELAY=7\nCYCLE_DELAY=33\nAUTOLOAD=1\nENABLED=5\nPASSWORD BACK=1\n"
        "PASSWORD START=-2\nPASSWORD=abcdefghijkl\nDISPLAY=2010\nCOLOR FLAG=2021\nINDEX=5000\n");
    load_settings();
    EXPECT_EQ(app.blanker_delay, 7);
    EXPECT_EQ(app.cycle_delay, 33);
    EXPECT_EQ(app.autoload, 1);
    EXPECT_EQ(app.enabled, 5);
    EXPECT_EQ(app.password_back, 1);
    EXPECT_EQ(app.password_start, -2);
    EXPECT_STREQ(app.password, "abcdefghijkl");  // whole, not cut to 9
    EXPECT_EQ(app.display_mode, 2010);
    EXPECT_EQ(app.color_mode, 2021);
    EXPECT_EQ(app.photo_index, 5000);
}

TEST_F(SettingsStoreTest, DelaysAreKeptWithinOneToHundredTwenty) {
    const struct {
        const char* text;
        std::int16_t loaded;
    } cases[] = {{"0", 1}, {"-5", 1}, {"1", 1}, {"45", 45}, {"120", 120}, {"121", 120}, {"500", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round rewrites the file and loads again in the same process, so the load must see
        // the new text and not what an earlier round read.
        write_win_ini(std::string("[Vistamere]\nBLANKER_DELAY=") + c.text + "\nCYCLE_DELAY=" + c.text + "\n");
        load_settings();
        EXPECT_EQ(app.blanker_delay, c.loaded);
        EXPECT_EQ(app.cycle_delay, c.loaded);
    }
}

TEST_F(SettingsStoreTest, NothingIsWrittenUnlessASettingChanged) {
    load_settings();
    app.photo_index = 4;  // choosing a photo alone does not mark the settings as changed
    save_settings();
    EXPECT_TRUE(section_lines("Vistamere").empty());
    EXPECT_EQ(read_win_ini().find("INDEX"), std::string::npos);
}

TEST_F(SettingsStoreTest, AChangeWritesAllTenKeysInOrder) {
    write_win_ini("[windows]\nload=\n");
    load_settings();
    app.enabled = 0;
    app.display_mode = 2004;
    app.blanker_delay = 120;
    app.password_start = -1;
    app.settings_dirty = 1;
    save_settings();

    std::vector<std::string> lines = section_lines("Vistamere");
    ASSERT_EQ(lines.size(), 10u);
    const std::vector<std::string> expected = {
        "AUTOLOAD=0",        "ENABLED=0",    "BLANKER_DELAY=120", "CYCLE_DELAY=10", "PASSWORD BACK=0",
        "PASSWORD START=-1", "DISPLAY=2004", "COLOR FLAG=2020",   "INDEX=0",
    };
    // Keys that were not changed, such as CYCLE_DELAY=10, are written too. The password line is
    // checked apart, by its form and not by a fixed text.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), expected);
    // rfind from position 0 tests the start of the line only. The "=" tells this key from PASSWORD
    // BACK and PASSWORD START, and the 9 below skips the nine characters of "PASSWORD=".
    ASSERT_EQ(lines[9].rfind("PASSWORD=", 0), 0u) << lines[9];
    EXPECT_TRUE(is_digest_form(lines[9].c_str() + 9)) << lines[9];
    EXPECT_EQ(section_lines("windows"), std::vector<std::string>{"load="});
}

TEST_F(SettingsStoreTest, SavedSettingsLoadBack) {
    app.autoload = 1;
    app.enabled = 1;
    app.blanker_delay = 3;
    app.cycle_delay = 77;
    app.password_back = 1;
    app.display_mode = 2006;
    app.color_mode = 2021;
    app.photo_index = 12;
    app.settings_dirty = 1;
    // Puts the digest form straight into app.password, so this save starts from a password that is
    // already in its stored form.
    ASSERT_EQ(password_digest_form("Tulip7", app.password, PASSWORD_SIZE), 1);
    const AppState saved = app;
    save_settings();

    app = AppState{};
    load_settings();
    EXPECT_EQ(app.autoload, saved.autoload);
    EXPECT_EQ(app.enabled, saved.enabled);
    EXPECT_EQ(app.blanker_delay, saved.blanker_delay);
    EXPECT_EQ(app.cycle_delay, saved.cycle_delay);
    EXPECT_EQ(app.password_back, saved.password_back);
    EXPECT_EQ(app.password_start, saved.password_start);
    EXPECT_EQ(app.display_mode, saved.display_mode);
    EXPECT_EQ(app.color_mode, saved.color_mode);
    EXPECT_EQ(app.photo_index, saved.photo_index);
    // Equal strings mean that saving did not digest the form a second time.
    EXPECT_STREQ(app.password, saved.password);
    EXPECT_EQ(password_matches("Tulip7"), 1);
}

TEST_F(SettingsStoreTest, ClearPasswordServesUntilTheNextSaveStoresItsForm) {
    write_win_ini("[Vistamere]\nPASSWORD=Tulip7\n");
    load_settings();
    // A clear password from the file is matched as it stands, and case counts.
    EXPECT_EQ(password_matches("Tulip7"), 1);
    EXPECT_EQ(password_matches("tulip7"), 0);

    app.settings_dirty = 1;
    save_settings();
    // Searches the whole file, so the clear text may not survive in any section.
    EXPECT_EQ(read_win_ini().find("Tulip7"), std::string::npos);

    app = AppState{};
    load_settings();
    EXPECT_TRUE(is_digest_form(app.password));
    EXPECT_EQ(password_matches("Tulip7"), 1);
    EXPECT_EQ(password_matches("tulip7"), 0);
}

TEST_F(SettingsStoreTest, MissingPasswordStillAcceptsOnlyTheEmptyEntryAfterASave) {
    load_settings();
    // There is no WIN.INI here, so the password is empty and only an empty entry fits.
    EXPECT_EQ(password_matches(""), 1);
    EXPECT_EQ(password_matches("x"), 0);

    app.settings_dirty = 1;
    save_settings();
    app = AppState{};
    load_settings();
    // The save stores a digest form even for the empty password, and that form must still match
    // the empty entry.
    EXPECT_TRUE(is_digest_form(app.password));
    EXPECT_EQ(password_matches(""), 1);
    EXPECT_EQ(password_matches("x"), 0);
}

}  // namespace
