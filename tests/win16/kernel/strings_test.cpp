/*
 * Checks the string calls on null pointers, on ordinary text and at the edge of a buffer. The
 * bounded copy and append share one path: a table of cases goes through check_bounded, which fills
 * a buffer with a marker, makes the call and compares the result, the text and the bytes beyond
 * the given size. A size counts the terminator, so 6 leaves room for five characters.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

TEST(Strings, NullPointersAreRefused) {
    char buffer[8] = "abc";
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr);
    EXPECT_EQ(lstrcat(buffer, nullptr), nullptr);
    EXPECT_EQ(lstrcpyn(buffer, nullptr, 8), nullptr);
    EXPECT_EQ(lstrcatn(nullptr, "x", 8), nullptr);
    EXPECT_STREQ(buffer, "abc");
}

TEST(Strings, CopyAndAppend) {
    char buffer[32];
    EXPECT_EQ(lstrcpy(buffer, "C:\\VMR"), buffer);
    EXPECT_EQ(lstrcat(buffer, "\\"), buffer);
    lstrcat(buffer, "vmr.bmp");
    EXPECT_STREQ(buffer, "C:\\VMR\\vmr.bmp");
    // 6 characters of "C:\VMR", 1 backslash and 7 of "vmr.bmp" make 14, without the terminator.
    EXPECT_EQ(lstrlen(buffer), 14);
    EXPECT_EQ(lstrlen(""), 0);
}

// Each case writes into a 6-byte window of a larger buffer; the bytes after it must stay.
struct BoundedCase {
    const char* start;  // what the buffer holds first (lstrcatn) or nullptr (lstrcpyn)
    const char* src;
    int size;
    const char* expected;  // nullptr: the call refuses and writes nothing
};

void check_bounded(const BoundedCase& c) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // The terminator is copied too. For "abcdefgh" it lands at index 8, outside a size of 6, which
    // makes the buffer count as unterminated.
    if (c.start) std::memcpy(buffer, c.start, std::strlen(c.start) + 1);
    char before[16];
    std::memcpy(before, buffer, sizeof buffer);

    LPSTR result = c.start ? lstrcatn(buffer, c.src, c.size) : lstrcpyn(buffer, c.src, c.size);
    if (c.expected) {
        EXPECT_EQ(result, buffer);
        EXPECT_STREQ(buffer, c.expected);
    } else {
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(std::memcmp(buffer, before, sizeof buffer), 0);
    }
    // Compared with the earlier contents and not with '#', because a long start text may itself
    // reach past the size.
    for (int i = c.size > 0 ? c.size : 0; i < 16; ++i) {
        EXPECT_EQ(buffer[i], before[i]) << "byte " << i << " past the buffer was written";
    }
}

TEST(Strings, BoundedCopyNeverWritesPastTheBuffer) {
    const BoundedCase cases[] = {
        {nullptr, "abc", 6, "abc"}, {nullptr, "abcde", 6, "abcde"}, {nullptr, "abcdefgh", 6, "abcde"},
        {nullptr, "abc", 1, ""},    {nullptr, "", 6, ""},
    };
    for (const BoundedCase& c : cases) {
        SCOPED_TRACE(c.src);
        check_bounded(c);
    }
    char untouched[4] = "xyz";
    // A copy with size 0 returns the buffer untouched, whereas an append with size 0 gives
    // nullptr.
    EXPECT_EQ(lstrcpyn(untouched, "abc", 0), untouched);
    EXPECT_STREQ(untouched, "xyz");
}

TEST(Strings, BoundedAppendNeverWritesPastTheBuffer) {
    // "ab" leaves three places before the terminator, so "cde" fits. A full buffer is no refusal:
    // "abcde" stays as it is and the buffer is returned.
    const BoundedCase cases[] = {
        {"ab", "cd", 6, "abcd"},
        {"ab", "cdefgh", 6, "abcde"},
        {"abcde", "f", 6, "abcde"},
        {"", "abcdefgh", 6, "abcde"},
    };
    for (const BoundedCase& c : cases) {
        SCOPED_TRACE(c.start);
        check_bounded(c);
    }
}

TEST(Strings, BoundedAppendRefusesAnUnterminatedBuffer) {
    check_bounded({"abcdefgh", "x", 6, nullptr});  // no terminator within the 6 bytes
    check_bounded({"ab", "x", 0, nullptr});
}

}  // namespace
