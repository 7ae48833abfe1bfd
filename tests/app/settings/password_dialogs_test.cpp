// The password set-up dialog opened from the settings, and the entry dialog, in the running
// program: the switches, the stored form, the limits of the field and stored values of any
// shape.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "settings/password_entry.h"
#include "settings/password_form.h"
#include "settings_fixture.h"
#include "shell/app_state.h"

namespace {

// Drives the two password dialogs through the running program and checks app.password, the
// switches and WIN.INI. A test queues its steps with then, and they run one after another once run
// or run_again starts the program, so code after that call sees the final state. The entry dialog
// is opened from inside a step, and the steps behind it act on the open dialog. This flag makes
// the crypto_pwhash below fail on demand; it is shared by all tests and has to be off again when
// one ends.
bool fail_hashing = false;

}  // namespace

// Stands in front of the library's own: a stored form that cannot be made (the digest needs
// 64 MiB) is a failure the program must survive; every other call goes through.
extern "C" int crypto_pwhash(unsigned char* const out, unsigned long long outlen, const char* const passwd,
                             unsigned long long passwdlen, const unsigned char* const salt, unsigned long long opslimit,
                             size_t memlimit, int alg) {
    if (fail_hashing) return -1;
    using Hash = int (*)(unsigned char*, unsigned long long, const char*, unsigned long long, const unsigned char*,
                         unsigned long long, size_t, int);
    // RTLD_NEXT finds the definition that comes after this one; a plain call by name would come
    // straight back here. The lookup is done once, and if it finds nothing the hash counts as
    // failed.
    static const Hash library = reinterpret_cast<Hash>(::dlsym(RTLD_NEXT, "crypto_pwhash"));
    return library ? library(out, outlen, passwd, passwdlen, salt, opslimit, memlimit, alg) : -1;
}

namespace settings_test {
namespace {

constexpr int kProtectStart = 6000;
constexpr int kProtectBack = 6001;
constexpr int kSetUpField = 6002;
constexpr int kEntryField = 7000;

// A stored form that the entry Tulip7 matches. The two literals join without a separator into one
// string of 96 characters.
const char kStoredTulip7[] =
    "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"
    "340aa517cc0e67095057f0e701e97cb4ebe5a08ca73f86991c6821d34cb6cc23";

// Looks in whichever window is active, so it finds a dialog's control only from a step that runs
// while that dialog is open.
HWND dialog_control(int id) { return GetDlgItem(GetActiveWindow(), id); }

std::string text_of(HWND hwnd) {
    char text[64] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

class PasswordDialogsTest : public SettingsTest {
protected:
    void TearDown() override {
        // Also covers a test that ends before it clears the flag itself; otherwise hashing would
        // fail in the tests that follow.
        fail_hashing = false;
        SettingsTest::TearDown();
    }

    // Runs the entry dialog as the start-up gate and the wake do; the steps queued after
    // this one run inside it. Its outcome lands in `entry_ok`.
    void then_entry_dialog() {
        then([this] {
            // Neither outcome, so a step that reads entry_ok before the dialog has closed cannot
            // pass by chance.
            entry_ok = -1;
            // DialogBox returns only when the dialog closes. Its own message loop runs the next
            // queued steps, so one of them must close it or the line below is never reached.
            DialogBox(app.h_instance, "PASSWORD_ENTRY", app.hwnd_main, PASSWORD_ENTRY);
            entry_ok = app.password_ok;
        });
    }

    int entry_ok = -1;
};

TEST_F(PasswordDialogsTest, SetUpShowsTheSwitchesAndAnEmptyMaskedField) {
    write_win_ini(std::string("[Vistamere]\r\nPASSWORD BACK=1\r\nPASSWORD START=1\r\nPASSWORD=") + kStoredTulip7 +
                  "\r\n");
    // The protected start asks first.
    then([&] {
        ASSERT_EQ(text_of(GetActiveWindow()), "Password Entry");
        type("Tulip7");
    });
    then([&] { press(VK_RETURN); });
    then([&] { click_control(2012); });
    then([&] {
        ASSERT_EQ(text_of(GetActiveWindow()), "Password Control");
        EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), kProtectBack), 1u);
        EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), kProtectStart), 1u);
        EXPECT_EQ(text_of(dialog_control(kSetUpField)), "") << "the stored password is never shown";
        EXPECT_TRUE(GetWindowLong(dialog_control(kSetUpField), GWL_STYLE) & ES_PASSWORD);
        EXPECT_EQ(GetFocus(), dialog_control(kSetUpField));
        press(VK_ESCAPE);
    });
    then([&] {
        EXPECT_EQ(text_of(GetActiveWindow()), "Vistamere");
        EXPECT_STREQ(app.password, kStoredTulip7);
        // Opening the dialog and leaving it with Esc does not count as a change.
        EXPECT_EQ(app.settings_dirty, 0);
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(PasswordDialogsTest, OkWithAnEmptyFieldKeepsThePasswordAndMarksTheSettings) {
    write_win_ini(std::string("[Vistamere]\r\nPASSWORD=") + kStoredTulip7 + "\r\n");
    then([&] { click_control(2012); });
    then([&] { press(VK_RETURN); });
    then([&] {
        EXPECT_EQ(text_of(GetActiveWindow()), "Vistamere");
        EXPECT_STREQ(app.password, kStoredTulip7);
        // OK marks the settings as changed even when nothing was typed.
        EXPECT_EQ(app.settings_dirty, 1);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_NE(win_ini().find(std::string("PASSWORD=") + kStoredTulip7), std::string::npos) << win_ini();
}

TEST_F(PasswordDialogsTest, EscAfterABoxClickKeepsTheSwitchButNotTheTypedPassword) {
    then([&] { click_control(2012); });
    then([&] {
        click(dialog_control(kProtectStart));
        SetFocus(dialog_control(kSetUpField));
        type("abc");
    });
    then([&] {
        // The click takes effect at once, while the dialog is still open, so Esc has no switch to
        // undo.
        EXPECT_EQ(app.password_start, 1);
        EXPECT_EQ(app.settings_dirty, 1);
        press(VK_ESCAPE);
    });
    then([&] {
        EXPECT_EQ(app.password_start, 1);
        EXPECT_STREQ(app.password, "") << "the field is not read on Esc";
        click_control(2012);
    });
    then([&] {
        // A second click on each box flips it back.
        click(dialog_control(kProtectStart));
        click(dialog_control(kProtectBack));
    });
    then([&] {
        EXPECT_EQ(app.password_start, 0);
        // The start box has now been clicked twice and is back at 0; this one has been clicked
        // once in the whole test.
        EXPECT_EQ(app.password_back, 1);
        press(VK_ESCAPE);
    });
    EXPECT_EQ(run(), 0);
}

// Each stored form has a new salt, and both match the password they were made from. The
// field takes nine characters and refuses the rest.
TEST_F(PasswordDialogsTest, TheSamePasswordTwiceGivesTwoFormsAndTheFieldStopsAtNine) {
    // Declared outside the loop because the steps run later, inside run, and the second round
    // compares with what the first one stored.
    std::string first;
    for (int round = 0; round < 2; ++round) {
        then([&] { click_control(2012); });
        then([&] { type("Tulip7"); });
        then([&] {
            EXPECT_EQ(text_of(dialog_control(kSetUpField)), "Tulip7");
            press(VK_RETURN);
        });
        // round is captured by value: the loop is over by the time this step runs.
        then([&, round] {
            EXPECT_TRUE(is_digest_form(app.password));
            EXPECT_EQ(password_matches("Tulip7"), 1);
            if (round == 0) first = app.password;
            if (round == 1) {
                EXPECT_NE(first, app.password);
            }
        });
    }
    then([&] { click_control(2012); });
    then([&] { type("abcdefghijkl"); });
    then([&] {
        EXPECT_EQ(text_of(dialog_control(kSetUpField)), "abcdefghi");
        press(VK_RETURN);
    });
    then([&] { EXPECT_EQ(password_matches("abcdefghi"), 1); });
    EXPECT_EQ(run(), 0);
}

// The mended fault: a form that cannot be made used to leave the empty password behind it.
TEST_F(PasswordDialogsTest, AFormThatCannotBeMadeLeavesThePasswordAsItWas) {
    write_win_ini("[Vistamere]\r\nPASSWORD=Old1\r\n");
    then([&] { click_control(2012); });
    then([&] {
        type("New2");
        // Stays on until the entry dialog below has closed, so the checks in between also run
        // without a working hash.
        fail_hashing = true;
        press(VK_RETURN);
    });
    then([&] {
        EXPECT_STREQ(app.password, "Old1");
        EXPECT_EQ(password_matches(""), 0) << "the lock never opens without a password";
        // It matches although hashing fails, so a clear value is compared without making a digest.
        EXPECT_EQ(password_matches("Old1"), 1);
        EXPECT_EQ(app.settings_dirty, 1);
    });
    then_entry_dialog();
    then([&] { press(VK_RETURN); });
    then([&] {
        EXPECT_EQ(entry_ok, 0) << "an empty entry does not match";
        fail_hashing = false;
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(PasswordDialogsTest, EntryWithNoPasswordEverSetTakesOnlyTheEmptyEntry) {
    then_entry_dialog();
    then([&] {
        // Still 0 while the dialog is open; only a matching entry confirmed with Enter sets it to
        // 1.
        EXPECT_EQ(app.password_ok, 0);
        EXPECT_EQ(GetFocus(), dialog_control(kEntryField));
        press(VK_RETURN);
    });
    then([&] { EXPECT_EQ(entry_ok, 1); });
    then_entry_dialog();
    then([&] { type("x"); });
    then([&] { press(VK_RETURN); });
    then([&] { EXPECT_EQ(entry_ok, 0); });
    then_entry_dialog();
    then([&] { type("abcdefghijkl"); });
    then([&] {
        EXPECT_EQ(text_of(dialog_control(kEntryField)), "abcdefghi") << "the field refuses the tenth";
        press(VK_ESCAPE);
    });
    then([&] { EXPECT_EQ(entry_ok, 0); });
    EXPECT_EQ(run(), 0);
}

TEST_F(PasswordDialogsTest, EntryTakesAClearValueUntilTheNextSaveStoresItsForm) {
    write_win_ini("[Vistamere]\r\nPASSWORD=Tulip7\r\n");
    const struct {
        const char* typed;
        bool escape;
        // Capitals count, so tulip7 and TULIP7 fail, and Esc gives 0 even after the right
        // password.
        int ok;
    } cases[] = {{"Tulip7", false, 1}, {"tulip7", false, 0}, {"TULIP7", false, 0}, {"Tulip7", true, 0}, {"", false, 0}};
    // c refers into cases, which is still alive when run carries out the steps queued here.
    for (const auto& c : cases) {
        then_entry_dialog();
        then([&] { type(c.typed); });
        then([&] { press(c.escape ? VK_ESCAPE : VK_RETURN); });
        then([&] { EXPECT_EQ(entry_ok, c.ok) << c.typed << (c.escape ? " and Esc" : ""); });
    }
    then([&] { click_control(2004); });  // any change: the settings are saved at the end
    EXPECT_EQ(run(), 0);
    const std::string ini = win_ini();
    EXPECT_EQ(ini.find("Tulip7"), std::string::npos) << ini;
    const std::size_t at = ini.find("PASSWORD=");
    ASSERT_NE(at, std::string::npos) << ini;
    // Skips the 9 characters of PASSWORD= and takes just the length of a stored form, so the line
    // end is left out.
    const std::string stored = ini.substr(at + 9, DIGEST_FORM_CHARS);
    EXPECT_TRUE(is_digest_form(stored.c_str())) << ini;
}

// Whatever WIN.INI holds as PASSWORD, both dialogs open, take an entry and close.
TEST_F(PasswordDialogsTest, StoredValuesOfAnyShapeNeverUpsetEitherDialog) {
    // A clear password, none at all and a real stored form, then 96 characters that are not hex
    // digits, control bytes with format signs, and a value far longer than the field takes.
    const std::string shapes[] = {
        "Tulip7", "", kStoredTulip7, std::string(96, 'g'), "\x01\x7f\xfe~;[]=%s%n", std::string(10000, 'Q')};
    for (const std::string& shape : shapes) {
        SCOPED_TRACE(shape.substr(0, 20));
        // Written anew for each shape, since the round before ends with a stored form of Rose9.
        write_win_ini("[Vistamere]\r\nPASSWORD=" + shape + "\r\n");
        then_entry_dialog();
        then([&] { type("Tulip7"); });
        then([&] { press(VK_RETURN); });
        then([&] {
            // Two shapes let Tulip7 in: the clear word and its stored form. With an empty value
            // the typed word is wrong, because only an empty entry matches that.
            EXPECT_EQ(entry_ok, shape == "Tulip7" || shape == kStoredTulip7 ? 1 : 0);
            click_control(2012);
        });
        then([&] { type("Rose9"); });
        then([&] { press(VK_RETURN); });
        then([&] { EXPECT_TRUE(is_digest_form(app.password)) << "a new password in its stored form"; });
        EXPECT_EQ(run_again(), 0);
    }
}

}  // namespace
}  // namespace settings_test
