/*
 * Pins down how WIN.INI is parsed, listed and edited through the profile functions, and how the
 * file itself is created and protected. Most read tests use the one sample file that the fixture
 * writes before each test, while the write tests compare whole files byte by byte. Results are
 * checked both through the API and on disk, since a value can read back correctly although its
 * neighbours were damaged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "mounted_dirs.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The odd lines are deliberate: blanks around a key, a key repeated in another case, numbers
// beyond 16 bits, a commented-out key, and a second section header with blanks inside its
// brackets. The tables of integers and the list of key names below depend on them, so a change
// here has to be carried over there.
const char kWinIni[] =
    "; a comment=with an equals sign\r\n"
    "[Desktop]\r\n"
    "Wallpaper=tiles.bmp\r\n"
    "\r\n"
    "[Vistamere]\r\n"
    "  BLANKER_DELAY = 25 \r\n"
    "Cycle_Delay=70000\r\n"
    "INDEX=-5\r\n"
    "DISPLAY=abc\r\n"
    "COLOR FLAG=12abc\r\n"
    "ENABLED=\r\n"
    "a line without an equals sign\r\n"
    "blanker_delay=99\r\n"
    "PASSWORD=  secret words  \r\n"
    "BIG=99999999999\r\n"
    "PLUS=+7\r\n"
    "SPACED=- 3\r\n"
    ";INDEX=77\r\n"
    "[ vistamere ]\r\n"
    "LATE=3\r\n";

class Profile : public MountedDirs {
protected:
    // The base sets the windows path that win_ini() needs, so it runs before the file is written.
    void SetUp() override {
        MountedDirs::SetUp();
        write_file(win_ini(), kWinIni);
    }

    // Reads a string and also checks the returned count against the text's length without its
    // terminator. The buffer starts full of '#', so a missing terminator makes the two differ. The
    // returned copy ends at the first zero, which drops the filler. The size must be at least 1.
    static std::string get_string(LPCSTR section, LPCSTR key, LPCSTR fallback = "", int size = 144) {
        std::string buffer(static_cast<std::size_t>(size), '#');
        const int count = GetProfileString(section, key, fallback, buffer.data(), size);
        EXPECT_EQ(count, static_cast<int>(std::strlen(buffer.c_str())));
        return buffer.c_str();
    }
};

// A value outside 16 bits keeps its low 16 bits: 70000 - 65536 = 4464, and 99999999999 ends in the
// bits 0xE7FF, which is 59391, or -6145 once it is taken as signed. The default is used only when
// the key is not found; a key with an empty or non-numeric value gives 0.
TEST_F(Profile, IntegersAreReadAsWin16Did) {
    const struct {
        const char* section;
        const char* key;
        int fallback;
        std::int16_t expected;  // the caller takes the 16-bit result as signed
    } cases[] = {
        {"Vistamere", "BLANKER_DELAY", 10, 25},
        {"VISTAMERE", "blanker_delay", 10, 25},  // any case; the first of a repeated key wins
        {"Vistamere", "CYCLE_DELAY", 10, 4464},  // 70000 kept to 16 bits
        {"Vistamere", "INDEX", 0, -5},
        {"Vistamere", "DISPLAY", 2003, 0},      // present but not a number: 0
        {"Vistamere", "COLOR FLAG", 2020, 12},  // digits up to the first other character
        {"Vistamere", "ENABLED", 1, 0},         // present and empty: no digits
        {"Vistamere", "BIG", 0, static_cast<std::int16_t>(59391)},
        {"Vistamere", "PLUS", 0, 7},
        {"Vistamere", "SPACED", 9, 0},  // no digit right after the sign
        {"Vistamere", "LATE", 0, 3},    // a second [vistamere] counts too
        {"Vistamere", "MISSING", 1234, 1234},
        {"Vistamere", "MISSING", -7, -7},
        {"Vistamere", "a line without an equals sign", 6, 6},
        {"Vistamere", "Wallpaper", 8, 8},  // another section's key
        {"Nowhere", "INDEX", 42, 42},
        {"Desktop", "; a comment", 5, 5},  // comments are not keys
    };
    for (const auto& c : cases) {
        // The cast makes the unsigned result signed again, so that INDEX compares as -5 and not as
        // 65531.
        EXPECT_EQ(static_cast<std::int16_t>(GetProfileInt(c.section, c.key, c.fallback)), c.expected)
            << "[" << c.section << "] " << c.key;
    }
    // A null section or key finds nothing and gives the default.
    EXPECT_EQ(GetProfileInt(nullptr, "INDEX", 11), 11);
    EXPECT_EQ(GetProfileInt("Vistamere", nullptr, 12), 12);
}

TEST_F(Profile, StringsAreTrimmedAndBounded) {
    EXPECT_EQ(get_string("vistamere", "password"), "secret words");
    // Size 7 holds the six letters of "secret" and the terminator; size 1 below has room for the
    // terminator alone.
    EXPECT_EQ(get_string("Vistamere", "PASSWORD", "", 7), "secret");
    EXPECT_EQ(get_string("Vistamere", "PASSWORD", "", 1), "");
    // A key that is present but empty gives its empty value, not the default.
    EXPECT_EQ(get_string("Vistamere", "ENABLED", "default"), "");
    EXPECT_EQ(get_string("Vistamere", "MISSING", "default"), "default");
    // The default is cut to the buffer in the same way as a value: three characters and the
    // terminator.
    EXPECT_EQ(get_string("Vistamere", "MISSING", "default", 4), "def");
    // A null default counts as an empty one.
    EXPECT_EQ(get_string("Vistamere", "MISSING", nullptr), "");
    EXPECT_EQ(get_string("desktop", "WALLPAPER"), "tiles.bmp");
    EXPECT_EQ(get_string(nullptr, "WALLPAPER", "dflt"), "dflt");

    char same[16] = "kept as it was";  // the buffer passed as its own default
    // Source and destination are the same memory here, so the buffer must not be cleared before
    // the default has been taken from it. 14 is the length of the text.
    EXPECT_EQ(GetProfileString("Vistamere", "MISSING", same, same, sizeof same), 14);
    EXPECT_STREQ(same, "kept as it was");

    char untouched[4] = {'#', '#', '#', '#'};
    // With size 0 not even a terminator may be written.
    EXPECT_EQ(GetProfileString("Desktop", "Wallpaper", "", untouched, 0), 0);
    EXPECT_EQ(untouched[0], '#');
    EXPECT_EQ(GetProfileString("Desktop", "Wallpaper", "", nullptr, 10), 0);
}

TEST_F(Profile, NullKeyListsTheSectionsKeysOnce) {
    // The names keep the spelling of their first occurrence, and the repeated blanker_delay is not
    // listed again. LATE comes from the second header of the same section; the commented ;INDEX
    // and the line without an equals sign are left out. The s suffix keeps the zeros inside the
    // literal.
    const std::string all =
        "BLANKER_DELAY\0Cycle_Delay\0INDEX\0DISPLAY\0COLOR FLAG\0ENABLED\0PASSWORD\0BIG\0PLUS\0SPACED\0LATE\0\0"s;
    char buffer[200];
    std::memset(buffer, '#', sizeof buffer);
    // The count includes the zero after each name but not the extra one that closes the list,
    // hence size() - 1.
    EXPECT_EQ(GetProfileString("VISTAMERE", nullptr, "", buffer, sizeof buffer), static_cast<int>(all.size() - 1));
    EXPECT_EQ(std::string(buffer, all.size()), all);

    // Too small: the last key that starts is cut, still followed by two zeros.
    std::memset(buffer, '#', sizeof buffer);
    // BLANKER_DELAY and its zero take 14 of the 20 bytes. Two are kept for the closing zeros,
    // which leaves four for "Cycl". The result is 20 - 2 = 18, and the byte after the buffer's
    // stated size stays '#'.
    EXPECT_EQ(GetProfileString("Vistamere", nullptr, "", buffer, 20), 18);
    EXPECT_EQ(std::string(buffer, 21), "BLANKER_DELAY\0Cycl\0\0#"s);
    // A key that ends one byte short of the end leaves no room for the next to start.
    std::memset(buffer, '#', sizeof buffer);
    // 13 letters and two zeros fill all 15 bytes, so the count is again the size less two.
    EXPECT_EQ(GetProfileString("Vistamere", nullptr, "", buffer, 15), 13);
    EXPECT_EQ(std::string(buffer, 16), "BLANKER_DELAY\0\0#"s);

    std::memset(buffer, '#', sizeof buffer);
    // An unknown section with an empty default gives an empty list, still closed by two zeros.
    EXPECT_EQ(GetProfileString("Nowhere", nullptr, "", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, 3), "\0\0#"s);
}

// One edit with the file's content before and after it. The contents are std::string so that they
// can hold zero bytes; a null text deletes the key, and a null key deletes the section.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* text;
    std::string after;
};

TEST_F(Profile, WritesChangeOnlyTheirOwnLines) {
    // In the two rows about a last line's own CR, the file uses LF and its last line ends in a
    // bare CR. Adding only LF would join that CR into a CR LF break and lose it from the line. CR
    // LF is added instead, so one CR stays data and the other belongs to the break. A new section
    // is set off by a blank line, except in an empty file.
    const WriteCase cases[] = {
        {"replace keeps the key's spelling and the blanks before the value", "[S]\r\n  Key = old  \r\n", "s", "KEY",
         "new", "[S]\r\n  Key = new\r\n"},
        {"a new key follows the section's last key, before its blank line and comments",
         "[S]\r\nA=1\r\n\r\n; about T\r\n[T]\r\nB=2\r\n", "S", "C", "3",
         "[S]\r\nA=1\r\nC=3\r\n\r\n; about T\r\n[T]\r\nB=2\r\n"},
        {"a new key in a section that has only its header", "[S]\r\n[T]\r\n", "S", "A", "1", "[S]\r\nA=1\r\n[T]\r\n"},
        {"a new section goes at the end in the file's own line breaks", "[S]\nA=1", "T", "B", "2",
         "[S]\nA=1\n\n[T]\nB=2\n"},
        {"a missing final line break is kept when the edit is elsewhere", "[S]\r\nA=1\r\n[T]\r\nB=2", "S", "A", "9",
         "[S]\r\nA=9\r\n[T]\r\nB=2"},
        {"a key added after a last line without a line break", "[S]\r\nA=1", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"a last line's own CR stays in the line when a section follows it", "[S]\nA=1\nB=x\r", "T", "C", "3",
         "[S]\nA=1\nB=x\r\r\n\n[T]\nC=3\n"},
        {"a last line's own CR stays in the line when a key follows it", "[S]\nA=1\r", "S", "B", "2",
         "[S]\nA=1\r\r\nB=2\n"},
        {"only the first of a repeated key is replaced", "[S]\r\nA=1\r\na=2\r\n", "S", "A", "3",
         "[S]\r\nA=3\r\na=2\r\n"},
        {"a null text deletes every line of the key", "[S]\r\nA=1\r\nB=2\r\na=3\r\n", "S", "A", nullptr,
         "[S]\r\nB=2\r\n"},
        {"a null key deletes every occurrence of the section", "; top\r\n[S]\r\nA=1\r\n[T]\r\nB=2\r\n[s]\r\nC=3\r\n",
         "S", nullptr, nullptr, "; top\r\n[T]\r\nB=2\r\n"},
        {"deleting a missing key changes nothing", "[S]\r\nA=1\r\n", "S", "Z", nullptr, "[S]\r\nA=1\r\n"},
        {"a line break in the value ends it", "[S]\r\nA=1\r\n", "S", "A", "x\r\n[EVIL]\r\nY=1", "[S]\r\nA=x\r\n"},
        {"lines that are not entries stay as they are", "\x01\x02\0garbage\r\n[S]\r\nno equals\tsign\r\nA=1\r\n"s, "S",
         "A", "2", "\x01\x02\0garbage\r\n[S]\r\nno equals\tsign\r\nA=2\r\n"s},
        {"an empty file gets Windows' line breaks", "", "Vistamere", "ENABLED", "1", "[Vistamere]\r\nENABLED=1\r\n"},
    };
    for (const WriteCase& c : cases) {
        // Each row starts from its own file, so no row depends on the one before it.
        write_file(win_ini(), c.before);
        // Every row expects TRUE, also the one that deletes a key that is not there.
        EXPECT_EQ(WriteProfileString(c.section, c.key, c.text), TRUE) << c.name;
        EXPECT_EQ(read_file(win_ini()), c.after) << c.name;
    }
}

TEST_F(Profile, WrittenValuesReadBackAndForeignLinesSurvive) {
    const std::string before = read_file(win_ini());
    EXPECT_TRUE(WriteProfileString("Vistamere", "DISPLAY", "2004"));
    EXPECT_TRUE(WriteProfileString("WINDOWS", "LOAD", "C:\\VMR\\VMR.EXE "));
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), 2004);
    // The blank at the end of the text is written to the file, as the expected content below
    // shows, but trimmed on reading.
    EXPECT_EQ(get_string("windows", "load"), "C:\\VMR\\VMR.EXE");

    // Everything but the DISPLAY line is as it was, and the new section is at the end.
    std::string expected = before;
    const std::string old_line = "DISPLAY=abc\r\n";
    // The old line is replaced together with its line break, so a change of line ending would be
    // noticed too.
    expected.replace(expected.find(old_line), old_line.size(), "DISPLAY=2004\r\n");
    expected += "\r\n[WINDOWS]\r\nLOAD=C:\\VMR\\VMR.EXE \r\n";
    EXPECT_EQ(read_file(win_ini()), expected);
}

// Each name would be read back as something else: "]" closes the header early, a line break splits
// it, "=" ends the key early, ";" turns the line into a comment, and a key of blanks is empty once
// trimmed. The null section names no place to write to.
TEST_F(Profile, NamesThatWouldCorruptTheFileAreRefused) {
    const std::string before = read_file(win_ini());
    EXPECT_EQ(WriteProfileString(nullptr, "A", "1"), FALSE);
    EXPECT_EQ(WriteProfileString("a]b", "A", "1"), FALSE);
    EXPECT_EQ(WriteProfileString("two\nlines", "A", "1"), FALSE);
    EXPECT_EQ(WriteProfileString("S", "a=b", "1"), FALSE);
    EXPECT_EQ(WriteProfileString("S", ";comment", "1"), FALSE);
    EXPECT_EQ(WriteProfileString("S", "  ", "1"), FALSE);
    EXPECT_EQ(read_file(win_ini()), before);
}

// WIN.INI holds the password's stored form: a write leaves it readable by its owner alone.
TEST_F(Profile, ExistingFileIsFoundInAnyCaseAndKeepsOnlyItsOwnersBits) {
    // Only the lower-case file is left, so the lookup cannot succeed through an exact match.
    fs::remove(win_ini());
    write_file(windows / "win.ini", "[S]\nA=1\n");
    fs::permissions(windows / "win.ini", fs::perms(0644));
    EXPECT_EQ(GetProfileInt("S", "A", 0), 1);
    EXPECT_TRUE(WriteProfileString("S", "A", "2"));
    EXPECT_EQ(read_file(windows / "win.ini"), "[S]\nA=2\n");
    // The write must go to the file that was found and not make a second one in upper case.
    EXPECT_FALSE(fs::exists(windows / "WIN.INI"));
    // Of 0644 only the owner's bits remain; the read bits of group and others are dropped.
    EXPECT_EQ(fs::status(windows / "win.ini").permissions(), fs::perms(0600));
}

TEST_F(Profile, AMissingFileIsMadeOnFirstWriteForItsOwnerAlone) {
    fs::remove(win_ini());
    const mode_t old_mask = ::umask(0);  // the mode must not depend on the user's mask
    // Reads come before the first write, while there is no file, and must give their defaults.
    EXPECT_EQ(GetProfileInt("Vistamere", "ENABLED", 1), 1);
    EXPECT_EQ(get_string("Vistamere", "PASSWORD", "none"), "none");
    EXPECT_TRUE(WriteProfileString("Vistamere", "ENABLED", "0"));
    ::umask(old_mask);
    // The first section of a new file has no blank line before it.
    EXPECT_EQ(read_file(win_ini()), "[Vistamere]\r\nENABLED=0\r\n");
    EXPECT_EQ(fs::status(win_ini()).permissions(), fs::perms(0600));
    // The lock file is made by the same write and gets the same owner-only mode.
    EXPECT_EQ(fs::status(windows / "WIN.INI.lock").permissions(), fs::perms(0600));
}

// The directory was found or made at start; one gone since is not made again.
TEST_F(Profile, AWindowsDirectoryThatIsGoneIsNotMadeAgain) {
    // The mount still names this directory, so the write has a path but nothing behind it.
    fs::remove_all(windows);
    EXPECT_EQ(GetProfileInt("Vistamere", "ENABLED", 1), 1);
    EXPECT_FALSE(WriteProfileString("Vistamere", "ENABLED", "0"));
    EXPECT_FALSE(fs::exists(windows));
}

}  // namespace
