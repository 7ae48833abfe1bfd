/*
 * Pins down how a password is turned into a salted digest form, how a typed password is compared
 * with the stored one, and how a stored clear value is replaced by its form. The code under test
 * reads and writes the global app, so SetUp() clears it before each test and hold() puts a value
 * into app.password for the calls that follow. That field may hold a form or a clear value, and
 * the tests cover both.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "settings/password_form.h"
#include "shell/app_state.h"

namespace {

class PasswordFormTest : public ::testing::Test {
protected:
    void SetUp() override { app = AppState{}; }

    // The buffer is copied into the returned string before it goes out of scope. EXPECT is used
    // because a fatal ASSERT cannot stand in a function that returns a value.
    static std::string digest_form_of(const char* text) {
        char stored[DIGEST_FORM_SIZE];
        EXPECT_EQ(password_digest_form(text, stored, sizeof stored), 1);
        return stored;
    }
    // The strict comparison leaves room for the terminating zero. A failed ASSERT leaves only this
    // function, so the calling test would go on with the previous value.
    static void hold(const std::string& value) {
        ASSERT_LT(value.size(), sizeof app.password);
        std::strcpy(app.password, value.c_str());
    }
};

// Made once, outside this program, from Argon2id at the interactive costs with the salt
// a0 a1 ... af and the password "Tulip7": forms saved by earlier runs must keep verifying.
const char kEarlierForm[] =
    "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"
    "340aa517cc0e67095057f0e701e97cb4ebe5a08ca73f86991c6821d34cb6cc23";

TEST_F(PasswordFormTest, EachFormIsNewAndMatchesOnlyItsPassword) {
    std::string first = digest_form_of("Tulip7");
    std::string second = digest_form_of("Tulip7");
    EXPECT_NE(first, second);
    // The salt is the leading part of the form; a fresh one each time is what keeps equal
    // passwords from giving equal forms.
    EXPECT_NE(first.substr(0, SALT_HEX_CHARS), second.substr(0, SALT_HEX_CHARS));

    for (const std::string& form : {first, second}) {
        hold(form);
        EXPECT_TRUE(is_digest_form(app.password));
        EXPECT_EQ(password_matches("Tulip7"), 1);
        EXPECT_EQ(password_matches("tulip7"), 0);
        EXPECT_EQ(password_matches("Tulip"), 0);
        EXPECT_EQ(password_matches(""), 0);
    }
    EXPECT_EQ(first.find("Tulip7"), std::string::npos);
}

TEST_F(PasswordFormTest, AFormSavedEarlierStillMatches) {
    hold(kEarlierForm);
    EXPECT_EQ(password_matches("Tulip7"), 1);
    EXPECT_EQ(password_matches("Tulip8"), 0);
}

TEST_F(PasswordFormTest, SaltAndDigestBothCount) {
    std::string other = digest_form_of("Tulip7");

    // Pointer arithmetic skips the salt digits of the earlier form, so a new salt is joined to an
    // old digest. Both halves come from forms of the same password; only the pairing is wrong.
    std::string other_salt = other.substr(0, SALT_HEX_CHARS) + (kEarlierForm + SALT_HEX_CHARS);
    hold(other_salt);
    EXPECT_EQ(password_matches("Tulip7"), 0);

    std::string flipped_digest = kEarlierForm;
    // The last digit here is 3 and becomes 4, still a hex digit, so the value keeps the shape of a
    // form and only the digest comparison can reject it.
    flipped_digest.back() = flipped_digest.back() == '3' ? '4' : '3';
    hold(flipped_digest);
    EXPECT_EQ(password_matches("Tulip7"), 0);
}

TEST_F(PasswordFormTest, DigestFormIsRecognisedByShapeAlone) {
    const std::string form = kEarlierForm;
    std::string upper = form;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The rejected values include one digit too few, one too many, and the right length with a
    // character that is not hex at either end.
    const struct {
        std::string value;
        BOOL recognised;
    } cases[] = {
        {form, 1},
        {upper, 1},
        {form.substr(0, DIGEST_FORM_CHARS - 1), 0},
        {form + "0", 0},
        {form.substr(0, DIGEST_FORM_CHARS - 1) + "g", 0},
        {" " + form.substr(1), 0},
        {"", 0},
        {"Tulip7", 0},
        {"123456789", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_digest_form(c.value.c_str()), c.recognised) << '"' << c.value << '"';
    }
}

// The stored value is cut to nine characters but the typed one is not: "abcdefghijkl" counts as
// "abcdefghi", so typing all twelve characters fails.
TEST_F(PasswordFormTest, ClearValueMatchesOnItsFirstNineCharacters) {
    const struct {
        const char* stored;
        const char* typed;
        BOOL match;
    } cases[] = {
        {"Tulip7", "Tulip7", 1},
        {"Tulip7", "TULIP7", 0},
        {"Tulip7", "Tulip", 0},
        {"Tulip7", "Tulip77", 0},
        {"abcdefghijkl", "abcdefghi", 1},
        {"abcdefghijkl", "abcdefghijkl", 0},
        {"abcdefghijkl", "abcdefgh", 0},
        {"", "", 1},
        {"", "a", 0},
        {"", " ", 0},
    };
    for (const auto& c : cases) {
        hold(c.stored);
        EXPECT_EQ(password_matches(c.typed), c.match) << c.stored << " / " << c.typed;
    }
}

TEST_F(PasswordFormTest, ClearValueBecomesTheFormOfItsFirstNineCharacters) {
    hold("abcdefghijkl");
    ASSERT_EQ(store_password_form(), 1);
    EXPECT_TRUE(is_digest_form(app.password));
    EXPECT_EQ(password_matches("abcdefghi"), 1);
    EXPECT_EQ(password_matches("abcdefghijkl"), 0);
    // Nothing of the clear value is left behind the new form.
    for (int i = DIGEST_FORM_CHARS; i < PASSWORD_SIZE; ++i) EXPECT_EQ(app.password[i], '\0');
}

// SetUp() has left app.password empty, and that state must also end up as a form.
TEST_F(PasswordFormTest, NoPasswordBecomesTheFormOfTheEmptyPassword) {
    ASSERT_EQ(store_password_form(), 1);
    EXPECT_TRUE(is_digest_form(app.password));
    EXPECT_EQ(password_matches(""), 1);
    EXPECT_EQ(password_matches("a"), 0);
}

// Making a form of a form would lock out the real password, so a repeated call has to change
// nothing.
TEST_F(PasswordFormTest, StoredFormIsKeptAsItIs) {
    hold(kEarlierForm);
    ASSERT_EQ(store_password_form(), 1);
    EXPECT_STREQ(app.password, kEarlierForm);
}

TEST_F(PasswordFormTest, TooSmallBufferGetsNoForm) {
    // One byte short of the form with its terminator. The initial "x" shows that a refusal empties
    // the buffer instead of leaving it untouched.
    char stored[DIGEST_FORM_SIZE - 1] = "x";
    EXPECT_EQ(password_digest_form("Tulip7", stored, sizeof stored), 0);
    EXPECT_STREQ(stored, "");
}

}  // namespace
