// edit_load_line: the text operation behind the Autoload box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/load_line.h"

namespace {

// Runs edit_load_line on single lines of text, without the program or WIN.INI. An autoload of 0
// asks for the path to be put in front, any other value for its first occurrence to be taken out.
// A successful edit flips the value to 1 or 0, while a refused one leaves it alone. The helper
// edit makes the call and packs the outcome for the tables and limit checks; the last test calls
// the function directly to choose the buffer size.
const std::string kPath = "C:\\VMR\\VMR.EXE";

struct Edit {
    bool written;
    std::string line;
    std::int16_t autoload;
};

Edit edit(const std::string& line, std::int16_t autoload) {
    // Large enough for the longest result of either direction. The filling of x keeps leftover
    // zeros from passing for the terminator.
    std::vector<char> out(std::max<std::size_t>(line.size() + 1, LOAD_LINE_CHARS + 1), 'x');
    std::int16_t value = autoload;
    const BOOL written = edit_load_line(line.c_str(), kPath.c_str(), &value, out.data(),
                                        static_cast<DWORD>(out.size()));
    // After a refusal the output buffer is not looked at; the line counts as unchanged.
    return Edit{written != 0, written ? std::string(out.data()) : line, value};
}

TEST(EditLoadLine, PutsThePathOnAndTakesItOff) {
    const struct {
        const char* name;
        std::string line;
        std::int16_t autoload;
        // Both directions turn a-z into capitals. Taking off removes the path's own characters and
        // no blank, so a path in front of CLOCK.EXE leaves the blank at the start.
        Edit expected;
    } cases[] = {
        {"missing key", "", 0, {true, kPath + " ", 1}},
        {"lower case line", "clock.exe c:\\tools\\notes.exe", 0, {true, kPath + " CLOCK.EXE C:\\TOOLS\\NOTES.EXE", 1}},
        {"letters beyond a-z stay", "caf\xe9.exe", 0, {true, kPath + " CAF\xe9.EXE", 1}},
        {"path first, another entry", kPath + " CLOCK.EXE", 1, {true, " CLOCK.EXE", 0}},
        {"path last", "CLOCK.EXE " + kPath, 1, {true, "CLOCK.EXE ", 0}},
        {"path twice: the first goes", kPath + " clock.exe " + kPath, 1, {true, " CLOCK.EXE " + kPath, 0}},
        {"the line the program wrote itself", kPath + " ", 1, {true, " ", 0}},
        {"found in a lower-case line", "c:\\vmr\\vmr.exe notes.exe", 1, {true, " NOTES.EXE", 0}},
        {"a non-zero autoload takes off", kPath, 5, {true, "", 0}},
        {"path not on the line", "CLOCK.EXE", 1, {false, "CLOCK.EXE", 1}},
        {"empty line, taking off", "", 1, {false, "", 1}},
        {"part of the path only", "C:\\VMR\\VMR.EX", 1, {false, "C:\\VMR\\VMR.EX", 1}},
    };
    for (const auto& c : cases) {
        const Edit got = edit(c.line, c.autoload);
        EXPECT_EQ(got.written, c.expected.written) << c.name;
        EXPECT_EQ(got.line, c.expected.line) << c.name;
        EXPECT_EQ(got.autoload, c.expected.autoload) << c.name;
    }
}

// The line is never cut: what does not fit 511 characters with the path is left alone, and
// taking the path off a line of any length keeps all of the rest.
TEST(EditLoadLine, NeverCutsTheLine) {
    // With 511 characters and a path of 14, the path and its blank leave 496 for the old line.
    const std::size_t room = LOAD_LINE_CHARS - kPath.size() - 1;
    const std::string fits(room, 'a');
    const Edit full = edit(fits, 0);
    EXPECT_TRUE(full.written);
    EXPECT_EQ(full.line.size(), LOAD_LINE_CHARS);
    EXPECT_EQ(full.line, kPath + " " + std::string(room, 'A'));

    // One character more would make 512, so nothing is put on.
    const Edit over = edit(fits + "b", 0);
    EXPECT_FALSE(over.written);
    EXPECT_EQ(over.autoload, 0);

    const std::string long_line = std::string(50000, 'x') + " " + kPath + " " + std::string(49000, 'y');
    const Edit off = edit(long_line, 1);
    ASSERT_TRUE(off.written);
    EXPECT_EQ(off.autoload, 0);
    // The blanks on both sides of the path stay, which makes two in the middle.
    EXPECT_EQ(off.line, std::string(50000, 'X') + "  " + std::string(49000, 'Y'));
    EXPECT_FALSE(edit(long_line, 0).written) << "100,000 characters have no room for the path";
}

TEST(EditLoadLine, RefusesAnOutputBufferTooSmallForTheResult) {
    // One byte less than LOAD_LINE_CHARS + 1. It is refused although the path, the blank and the
    // terminator would take just 16 bytes.
    char out[LOAD_LINE_CHARS] = {};
    std::int16_t autoload = 0;
    EXPECT_EQ(edit_load_line("", kPath.c_str(), &autoload, out, sizeof out), 0);
    EXPECT_EQ(autoload, 0);
    // Without the path 600 characters remain and need 601 bytes, more than the 512 on offer.
    const std::string line = std::string(600, 'a') + kPath;
    std::vector<char> small(LOAD_LINE_CHARS + 1);
    autoload = 1;
    EXPECT_EQ(edit_load_line(line.c_str(), kPath.c_str(), &autoload, small.data(), static_cast<DWORD>(small.size())),
              0);
    EXPECT_EQ(autoload, 1);
}

}  // namespace
