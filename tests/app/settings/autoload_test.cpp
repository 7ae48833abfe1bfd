// The Autoload box in the running program: the LOAD line of [windows] and the AUTOLOAD key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_fixture.h"
#include "shell/app_state.h"

namespace settings_test {
namespace {

const std::string kPath = "C:\\VMR\\VMR.EXE";

std::string profile(const char* section, const char* key) {
    std::vector<char> text(300000);
    GetProfileString(section, key, "<none>", text.data(), static_cast<int>(text.size()));
    return text.data();
}

bool box_checked() { return IsDlgButtonChecked(app.hwnd_settings, 2016) != 0; }

class AutoloadTest : public SettingsTest {};

TEST_F(AutoloadTest, PutsTheProgramOnTheLineAndTakesItOffAgain) {
    write_win_ini("[windows]\r\nload=clock.exe\r\n");
    then([&] {
        char module[TEXT_SIZE];
        GetModuleFileName(GetModuleHandle("QUILN"), module, TEXT_SIZE);
        ASSERT_EQ(module, kPath);
        click_control(2016);
    });
    then([&] {
        EXPECT_EQ(profile("windows", "LOAD"), kPath + " CLOCK.EXE");
        EXPECT_EQ(profile("Vistamere", "AUTOLOAD"), "1") << "written at the click";
        EXPECT_EQ(app.autoload, 1);
        EXPECT_TRUE(box_checked());
        EXPECT_EQ(app.settings_dirty, 0);
        click_control(2016);
    });
    then([&] {
        // The blank before the other entry stays (the store reads values without it).
        EXPECT_NE(win_ini().find("\r\nload= CLOCK.EXE\r\n"), std::string::npos) << win_ini();
        EXPECT_EQ(profile("Vistamere", "AUTOLOAD"), "0");
        EXPECT_EQ(app.autoload, 0);
        EXPECT_FALSE(box_checked());
    });
    EXPECT_EQ(run(), 0);
    // Nothing else changed, so nothing more is written at the end.
    EXPECT_EQ(win_ini(), "[windows]\r\nload= CLOCK.EXE\r\n\r\n[Vistamere]\r\nAUTOLOAD=0\r\n") << win_ini();
}

TEST_F(AutoloadTest, WithoutALoadKeyTheLineBecomesThePathAndABlank) {
    then([&] { click_control(2016); });
    then([&] {
        EXPECT_NE(win_ini().find("LOAD=" + kPath + " \r\n"), std::string::npos) << win_ini();
        EXPECT_EQ(app.autoload, 1);
        EXPECT_TRUE(box_checked());
    });
    EXPECT_EQ(run(), 0);
}

// The path is not on the line: the line stays, autoload stays 1, and the box keeps the
// mark the click gave it; the next click marks it again and changes nothing either.
TEST_F(AutoloadTest, APathNotOnTheLineChangesNothingButAutoload) {
    write_win_ini("[windows]\r\nload=clock.exe\r\n[Vistamere]\r\nAUTOLOAD=1\r\n");
    then([&] {
        EXPECT_TRUE(box_checked());
        click_control(2016);
    });
    then([&] {
        EXPECT_EQ(profile("windows", "LOAD"), "clock.exe");
        EXPECT_EQ(app.autoload, 1);
        EXPECT_EQ(profile("Vistamere", "AUTOLOAD"), "1");
        EXPECT_FALSE(box_checked());
        click_control(2016);
    });
    then([&] {
        EXPECT_EQ(profile("windows", "LOAD"), "clock.exe");
        EXPECT_EQ(app.autoload, 1);
        EXPECT_TRUE(box_checked());
    });
    EXPECT_EQ(run(), 0);
}

// A line far beyond 511 characters is read whole: taking the program off writes back all of
// the rest; putting it on would overflow, so nothing is written and the box shows so.
TEST_F(AutoloadTest, ALineOf100000CharactersIsNeverCut) {
    const std::string before(60000, 'a');
    const std::string after(40000 - static_cast<int>(kPath.size()) - 2, 'b');
    write_win_ini("[windows]\r\nload=" + before + " " + kPath + " " + after + "\r\n[Vistamere]\r\nAUTOLOAD=1\r\n");
    then([&] { click_control(2016); });
    then([&] {
        const std::string line = profile("windows", "LOAD");
        EXPECT_EQ(line.size(), 100000u - kPath.size());
        EXPECT_EQ(line, std::string(60000, 'A') + "  " + std::string(after.size(), 'B'));
        EXPECT_EQ(app.autoload, 0);
        EXPECT_FALSE(box_checked());
        click_control(2016);
    });
    then([&] {
        EXPECT_EQ(profile("windows", "LOAD").size(), 100000u - kPath.size()) << "nothing written";
        EXPECT_EQ(app.autoload, 0);
        EXPECT_FALSE(box_checked()) << "the box shows the program is not on the line";
        EXPECT_EQ(profile("Vistamere", "AUTOLOAD"), "0");
    });
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace settings_test
