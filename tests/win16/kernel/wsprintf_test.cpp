/*
 * Checks the text and the returned length of the wsprintf family. Most cases go through the format
 * helper, which compares the length with the text on every call; the limit and bounded tests fill
 * their buffers with '#' first, so that a byte written too far shows up. The list form needs a
 * small variadic wrapper to build its va_list.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

struct FormatCase {
    const char* format;
    const char* expected;
};

template <class... Args>
std::string format(const char* fmt, Args... args) {
    // Larger than the 1024 bytes that the longest output takes with its terminator.
    char buffer[1100];
    const int length = wsprintf(buffer, fmt, args...);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer))) << fmt;
    return buffer;
}

TEST(Wsprintf, IntegerFormats) {
    EXPECT_EQ(format("%d", 2003), "2003");
    EXPECT_EQ(format("%d|%i", -5, -32768), "-5|-32768");
    EXPECT_EQ(format("%u", 65535), "65535");
    EXPECT_EQ(format("%x|%X", 0xbeef, 0xBEEF), "beef|BEEF");
    EXPECT_EQ(format("%#x|%#X", 0x1f, 0x1f), "0x1f|0X1F");
    // The sign counts towards the width: -42 in five places is a minus, two zeros and 42.
    EXPECT_EQ(format("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042");
    // The precision pads with zeros to three digits first, then the width pads with spaces to six.
    EXPECT_EQ(format("%.3d|%6.3u", 7, 7), "007|   007");
    EXPECT_EQ(format("%08X", 0xABC), "00000ABC");
    EXPECT_EQ(format("%-08d|", 3), "3       |");  // '-' wins over '0'
}

TEST(Wsprintf, ShortFormsUseTheLowSixteenBits) {
    // The program's int was 16 bits: a WORD printed with %d reads as negative, as in Windows.
    EXPECT_EQ(format("%d", WORD{40000}), "-25536");
    // 0x12345 keeps only 0x2345, which is 9029.
    EXPECT_EQ(format("%u", 0x12345), "9029");
    EXPECT_EQ(format("%x", 0x12345), "2345");
}

TEST(Wsprintf, LongFormsTakeDwordAndLong) {
    // Written as a subtraction because 2147483648 does not fit a 32-bit LONG before the minus is
    // applied.
    EXPECT_EQ(format("%ld", LONG{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(format("%ld", LONG{7200000}), "7200000");
    EXPECT_EQ(format("%lu", DWORD{0xFFFFFFFF}), "4294967295");
    EXPECT_EQ(format("%lx|%lX", DWORD{0xDEADBEEF}, DWORD{0xDEADBEEF}), "deadbeef|DEADBEEF");
    EXPECT_EQ(format("%08lx", DWORD{0x1234}), "00001234");
    // Arguments of both widths mixed: each conversion takes exactly one argument.
    EXPECT_EQ(format("%d %ld %u %lu", -1, LONG{-1}, 1, DWORD{100000}), "-1 -1 1 100000");
}

TEST(Wsprintf, CharactersAndStrings) {
    EXPECT_EQ(format("%s%s", "C:\\VMR\\", "PHOTO.IMJ"), "C:\\VMR\\PHOTO.IMJ");
    EXPECT_EQ(format("[%c%c]", 'o', 'k'), "[ok]");
    EXPECT_EQ(format("[%6s][%-6s]", "ab", "ab"), "[    ab][ab    ]");
    EXPECT_EQ(format("[%.2s][%5.1s]", "abc", "xyz"), "[ab][    x]");
    // The cast gives the template a character pointer to pass on; a bare nullptr would have its
    // own type.
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%"), "");  // a lone '%' at the end ends the output
}

TEST(Wsprintf, OutputStopsAtWindowsLimit) {
    std::string long_text(2000, 'x');
    char buffer[1100];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%s", long_text.c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    // 1023 characters and the terminator at index 1023 fill 1024 bytes, so this is the first byte
    // that must stay.
    EXPECT_EQ(buffer[1024], '#');
}

TEST(Wsprintf, BoundedFormsNeverWritePastTheBuffer) {
    struct BoundedCase {
        const char* name;
        std::function<int(char*, int)> call;
        const char* full_output;
    };
    const BoundedCase cases[] = {
        {"%s", [](char* b, int n) { return wsprintfn(b, n, "%s", "abcdefgh"); }, "abcdefgh"},
        {"%ld", [](char* b, int n) { return wsprintfn(b, n, "%ld", LONG{-12345678}); }, "-12345678"},
        {"%08lx", [](char* b, int n) { return wsprintfn(b, n, "%08lx", DWORD{0xabcd}); }, "0000abcd"},
        {"%-10s|", [](char* b, int n) { return wsprintfn(b, n, "%-10s|", "x"); }, "x         |"},
    };
    // The sizes lie around the lengths of the outputs: "abcdefgh" loses its last letter at 8 and
    // just fits at 9, while "-12345678" is still cut at 9. Size 1 leaves room for the terminator
    // alone.
    for (int size : {1, 2, 5, 8, 9, 20}) {
        for (const BoundedCase& c : cases) {
            char buffer[32];
            std::memset(buffer, '#', sizeof buffer);
            const int length = c.call(buffer, size);
            // One byte goes to the terminator, so size 5 keeps four characters, such as "abcd".
            const std::string expected = std::string(c.full_output).substr(0, static_cast<std::size_t>(size - 1));
            EXPECT_EQ(buffer, expected) << c.name << " size " << size;
            EXPECT_EQ(length, static_cast<int>(expected.size()));
            for (int i = size; i < 32; ++i) ASSERT_EQ(buffer[i], '#') << c.name << " size " << size;
        }
    }
    char canary = '#';
    // With size 0 not even a terminator may be written, and the length is 0.
    EXPECT_EQ(wsprintfn(&canary, 0, "%s", "abc"), 0);
    EXPECT_EQ(canary, '#');
    EXPECT_EQ(wsprintfn(nullptr, 10, "%s", "abc"), 0);
}

int call_wvsprintfn(char* buffer, int size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int length = wvsprintfn(buffer, size, fmt, args);
    va_end(args);
    return length;
}

TEST(Wsprintf, ListForm) {
    char buffer[16];
    EXPECT_EQ(call_wvsprintfn(buffer, sizeof buffer, "%d-%s", 12, "ab"), 5);
    EXPECT_STREQ(buffer, "12-ab");
}

}  // namespace
