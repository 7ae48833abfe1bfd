// The OEM character set (code page 437) and the Windows character set (Windows-1252).
// Both tables are built at compile time from each code page's Unicode characters: a
// character present in both maps exactly, every other one to its closest look-alike.

#include <array>
#include <cstddef>

#include "win16/kernel.h"

namespace {

using ByteTable = std::array<unsigned char, 256>;

// Code page 437, 0x80..0xFF.
constexpr char16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Two control positions of code page 437 carry printable glyphs that Windows converts.
constexpr unsigned char kOemPilcrow = 0x14;  // U+00B6
constexpr unsigned char kOemSection = 0x15;  // U+00A7

// Windows-1252, 0x80..0x9F (0 where the code page leaves a hole); 0xA0..0xFF equal Unicode.
constexpr char16_t kAnsiC1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

struct BestFit {
    char16_t code;
    unsigned char byte;
};

// OEM characters that Windows-1252 lacks: lines become - = | +, blocks # _ |, Greek and
// mathematical signs the Latin letter or sign they look like.
constexpr BestFit kToAnsiBestFit[] = {
    {0x20A7, 'P'},  {0x2310, 0xAC}, {0x2591, '#'},  {0x2592, '#'},  {0x2593, '#'}, {0x2588, '#'}, {0x2584, '_'},
    {0x258C, '|'},  {0x2590, '|'},  {0x2580, 0xAF}, {0x2502, '|'},  {0x2551, '|'}, {0x2500, '-'}, {0x2550, '='},
    {0x2524, '+'},  {0x2561, '+'},  {0x2562, '+'},  {0x2556, '+'},  {0x2555, '+'}, {0x2563, '+'}, {0x2557, '+'},
    {0x255D, '+'},  {0x255C, '+'},  {0x255B, '+'},  {0x2510, '+'},  {0x2514, '+'}, {0x2534, '+'}, {0x252C, '+'},
    {0x251C, '+'},  {0x253C, '+'},  {0x255E, '+'},  {0x255F, '+'},  {0x255A, '+'}, {0x2554, '+'}, {0x2569, '+'},
    {0x2566, '+'},  {0x2560, '+'},  {0x256C, '+'},  {0x2567, '+'},  {0x2568, '+'}, {0x2564, '+'}, {0x2565, '+'},
    {0x2559, '+'},  {0x2558, '+'},  {0x2552, '+'},  {0x2553, '+'},  {0x256B, '+'}, {0x256A, '+'}, {0x2518, '+'},
    {0x250C, '+'},  {0x03B1, 'a'},  {0x0393, 'G'},  {0x03C0, 'p'},  {0x03A3, 'S'}, {0x03C3, 's'}, {0x03C4, 't'},
    {0x03A6, 'F'},  {0x0398, 'T'},  {0x03A9, 'O'},  {0x03B4, 'd'},  {0x221E, '8'}, {0x03C6, 'f'}, {0x03B5, 'e'},
    {0x2229, 'n'},  {0x2261, '='},  {0x2265, '>'},  {0x2264, '<'},  {0x2320, '('}, {0x2321, ')'}, {0x2248, '~'},
    {0x2219, 0xB7}, {0x221A, 'v'},  {0x207F, 'n'},  {0x25A0, 0x95},
};

// Windows characters that code page 437 lacks: accented letters lose the accent,
// typographic quotes and dashes become their plain forms.
constexpr BestFit kToOemBestFit[] = {
    {0x20AC, 'E'}, {0x201A, ','}, {0x201E, '"'},  {0x2026, '.'}, {0x2020, '+'}, {0x2021, '+'},  {0x02C6, '^'},
    {0x2030, '%'}, {0x0160, 'S'}, {0x2039, '<'},  {0x0152, 'O'}, {0x017D, 'Z'}, {0x2018, '\''}, {0x2019, '\''},
    {0x201C, '"'}, {0x201D, '"'}, {0x2022, 0xF9}, {0x2013, '-'}, {0x2014, '-'}, {0x02DC, '~'},  {0x2122, 'T'},
    {0x0161, 's'}, {0x203A, '>'}, {0x0153, 'o'},  {0x017E, 'z'}, {0x0178, 'Y'}, {0x00A4, 'o'},  {0x00A6, '|'},
    {0x00A8, '"'}, {0x00A9, 'c'}, {0x00AD, '-'},  {0x00AE, 'R'}, {0x00AF, '-'}, {0x00B3, '3'},  {0x00B4, '\''},
    {0x00B8, ','}, {0x00B9, '1'}, {0x00BE, '3'},  {0x00C0, 'A'}, {0x00C1, 'A'}, {0x00C2, 'A'},  {0x00C3, 'A'},
    {0x00C8, 'E'}, {0x00CA, 'E'}, {0x00CB, 'E'},  {0x00CC, 'I'}, {0x00CD, 'I'}, {0x00CE, 'I'},  {0x00CF, 'I'},
    {0x00D0, 'D'}, {0x00D2, 'O'}, {0x00D3, 'O'},  {0x00D4, 'O'}, {0x00D5, 'O'}, {0x00D7, 'x'},  {0x00D8, 'O'},
    {0x00D9, 'U'}, {0x00DA, 'U'}, {0x00DB, 'U'},  {0x00DD, 'Y'}, {0x00DE, 'T'}, {0x00E3, 'a'},  {0x00F0, 'd'},
    {0x00F5, 'o'}, {0x00F8, 'o'}, {0x00FD, 'y'},  {0x00FE, 't'},
};

constexpr char16_t ansi_unicode(unsigned a) { return a >= 0xA0 ? char16_t(a) : kAnsiC1[a - 0x80]; }

constexpr unsigned char kUnmapped = 0;  // never a valid target above 0x7F

template <std::size_t N>
constexpr unsigned char best_fit(const BestFit (&fits)[N], char16_t code) {
    for (const BestFit& fit : fits) {
        if (fit.code == code) return fit.byte;
    }
    return kUnmapped;
}

constexpr ByteTable make_oem_to_ansi() {
    ByteTable table{};
    for (unsigned b = 0; b < 0x80; ++b) table[b] = static_cast<unsigned char>(b);
    table[kOemPilcrow] = 0xB6;
    table[kOemSection] = 0xA7;
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const char16_t code = kOemHigh[b - 0x80];
        unsigned char found = kUnmapped;
        for (unsigned a = 0x80; a < 0x100 && found == kUnmapped; ++a) {
            if (ansi_unicode(a) == code) found = static_cast<unsigned char>(a);
        }
        table[b] = found != kUnmapped ? found : best_fit(kToAnsiBestFit, code);
    }
    return table;
}

constexpr ByteTable make_ansi_to_oem() {
    ByteTable table{};
    for (unsigned a = 0; a < 0x80; ++a) table[a] = static_cast<unsigned char>(a);
    for (unsigned a = 0x80; a < 0x100; ++a) {
        const char16_t code = ansi_unicode(a);
        unsigned char found = kUnmapped;
        if (code == 0) found = '?';  // a hole in the code page
        if (code == 0x00B6) found = kOemPilcrow;
        if (code == 0x00A7) found = kOemSection;
        for (unsigned b = 0x80; b < 0x100 && found == kUnmapped; ++b) {
            if (kOemHigh[b - 0x80] == code) found = static_cast<unsigned char>(b);
        }
        table[a] = found != kUnmapped ? found : best_fit(kToOemBestFit, code);
    }
    return table;
}

constexpr bool every_high_byte_mapped(const ByteTable& table) {
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (table[b] == kUnmapped) return false;
    }
    return true;
}

constexpr ByteTable kOemToAnsi = make_oem_to_ansi();
constexpr ByteTable kAnsiToOem = make_ansi_to_oem();
static_assert(every_high_byte_mapped(kOemToAnsi), "an OEM character has no Windows form");
static_assert(every_high_byte_mapped(kAnsiToOem), "a Windows character has no OEM form");

// Byte by byte, so the same buffer may be both source and destination.
BOOL convert(const ByteTable& table, LPCSTR from, LPSTR to) {
    if (!from || !to) return FALSE;
    std::size_t i = 0;
    for (; from[i] != '\0'; ++i) to[i] = static_cast<char>(table[static_cast<unsigned char>(from[i])]);
    to[i] = '\0';
    return TRUE;
}

}  // namespace

BOOL OemToAnsi(LPCSTR oem, LPSTR ansi) { return convert(kOemToAnsi, oem, ansi); }

BOOL AnsiToOem(LPCSTR ansi, LPSTR oem) { return convert(kAnsiToOem, ansi, oem); }
