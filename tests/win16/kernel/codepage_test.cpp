/*
 * Checks the character conversions between the DOS (OEM) and the Windows (ANSI) code page in both
 * directions. Tables pin down exact and best-fit pairs, a sweep covers the upper half of the OEM
 * set, and a round trip shows which characters survive. One byte becomes one byte, which is why a
 * string can be converted in its own buffer.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// A pair of code values; the test that uses it decides the direction.
struct Mapping {
    unsigned char from;
    unsigned char to;
};

std::string oem_to_ansi(unsigned char c) {
    const char in[2] = {static_cast<char>(c), '\0'};
    // Filled with '?' so that neither the character nor the terminator is in place unless the call
    // wrote it.
    char out[2] = {'?', '?'};
    EXPECT_TRUE(OemToAnsi(in, out));
    return out;
}

TEST(CodePage, OemToAnsiKnownCharacters) {
    const Mapping table[] = {
        {'A', 'A'},
        {0x7E, 0x7E},
        {0x81, 0xFC},
        {0x84, 0xE4},
        {0x8E, 0xC4},
        {0x94, 0xF6},
        {0x99, 0xD6},
        {0x9A, 0xDC},
        {0xE1, 0xDF},
        {0x82, 0xE9},
        {0x80, 0xC7},
        {0xA4, 0xF1},
        {0x9C, 0xA3},
        {0x9F, 0x83},
        {0xF8, 0xB0},
        {0xFD, 0xB2},
        {0xE6, 0xB5},
        {0xF6, 0xF7},
        {0xAB, 0xBD},
        {0xFF, 0xA0},
        {0x14, 0xB6},
        {0x15, 0xA7},
        // Without a Windows equal: the closest character.
        {0xC4, '-'},
        {0xB3, '|'},
        {0xDA, '+'},
        {0xC5, '+'},
        {0xCD, '='},
        {0xBA, '|'},
        {0xC9, '+'},
        {0xE0, 'a'},
        {0xE3, 'p'},
        {0xF3, '<'},
        {0xF2, '>'},
        {0xB1, '#'},
        {0xDC, '_'},
    };
    for (const Mapping& m : table) {
        EXPECT_EQ(oem_to_ansi(m.from), std::string(1, static_cast<char>(m.to))) << "OEM 0x" << std::hex << int(m.from);
    }
}

TEST(CodePage, EveryOemCharacterBecomesAPrintableWindowsCharacter) {
    for (int c = 0x80; c < 0x100; ++c) {
        // The cast back to unsigned matters: as a signed char 0xE9 would be negative and fail the
        // comparison with 0x20.
        const auto ansi = static_cast<unsigned char>(oem_to_ansi(static_cast<unsigned char>(c))[0]);
        EXPECT_GE(ansi, 0x20) << "OEM 0x" << std::hex << c;
        // 0x81, 0x8D, 0x8F, 0x90, 0x9D are holes in Windows-1252.
        for (unsigned char hole : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_NE(ansi, hole) << "OEM 0x" << std::hex << c;
    }
}

TEST(CodePage, InPlaceAndRoundTrip) {
    char text[] = "C:\\M\x81NCHEN\\\x94L.BMP";  // MÜNCHEN in OEM, with an ö
    ASSERT_TRUE(OemToAnsi(text, text));
    EXPECT_STREQ(text, "C:\\M\xFCNCHEN\\\xF6L.BMP");
    ASSERT_TRUE(AnsiToOem(text, text));
    EXPECT_STREQ(text, "C:\\M\x81NCHEN\\\x94L.BMP");

    // The letters and signs of 0x80..0xAF (all but the look-alike for 0xA9) and the exact
    // ones above come back unchanged.
    std::string exact;
    for (int c = 0x80; c < 0xB0; ++c) {
        // 0x9E is left out as well as 0xA9: neither has an exact equal in Windows-1252 to come
        // back from.
        if (c != 0x9E && c != 0xA9) exact += static_cast<char>(c);
    }
    exact += "\xE1\xE6\xF1\xF6\xF8\xFA\xFD\xFF";
    std::string converted = exact;
    OemToAnsi(converted.data(), converted.data());
    // A character that fell back to a plain ASCII look-alike would show up here as a value below
    // 0x80.
    for (unsigned char c : converted) EXPECT_GE(c, 0x80);
    AnsiToOem(converted.data(), converted.data());
    EXPECT_EQ(converted, exact);
}

TEST(CodePage, AnsiToOemBestFit) {
    const Mapping table[] = {
        {0xE9, 0x82}, {0xDF, 0xE1}, {0xA7, 0x15}, {0xC0, 'A'}, {0xE3, 'a'}, {0x93, '"'}, {0x96, '-'}, {0x80, 'E'},
    };
    for (const Mapping& m : table) {
        const char in[2] = {static_cast<char>(m.from), '\0'};
        char out[2];
        AnsiToOem(in, out);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), m.to) << "ANSI 0x" << std::hex << int(m.from);
    }
}

TEST(CodePage, NullIsRefused) {
    char out[4] = "abc";
    EXPECT_FALSE(OemToAnsi(nullptr, out));
    EXPECT_FALSE(OemToAnsi("x", nullptr));
    // A refused call must leave the destination as it was.
    EXPECT_STREQ(out, "abc");
}

}  // namespace
