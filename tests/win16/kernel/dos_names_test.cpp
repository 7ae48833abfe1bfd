/*
 * Tests the two rules that decide which host files a DOS pattern can find: dos_name_of_host turns
 * a host name into its upper-case 8.3 name or refuses it, and dos_wildcard_match compares a
 * pattern with a name, ignoring case. Both tests are tables of cases, checked without touching the
 * disk.
 */
#include "kernel/dos_names.h"

#include <gtest/gtest.h>

namespace {

using win16::kernel::dos_name_of_host;
using win16::kernel::dos_wildcard_match;

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosWildcards, MatchAsFindFirstDid) {
    const WildcardCase cases[] = {
        {"*.IMJ", "ABC001.IMJ", true},
        {"*.IMJ", "abc001.imj", true},
        {"*.imj", "ABC001.IMJ", true},
        {"*.IMJ", "ABC001.IM", false},
        {"*.IMJ", "ABC001.IMJX", false},  // not a DOS name at all
        {"*.IMJ", "IMJ", false},
        {"*.*", "ABC001.IMJ", true},
        {"*.*", "README", true},
        {"*", "README", true},
        {"*", "ABC.IMJ", false},  // "*" is "*." : names without an extension
        {"*.", "README", true},
        {"*.", "ABC.IMJ", false},
        {"ABC*.IMJ", "ABC001.IMJ", true},
        {"ABC*.IMJ", "ABD001.IMJ", false},
        {"A*Z.IMJ", "ABC.IMJ", true},  // what follows a '*' in its field is ignored
        {"???.IMJ", "ABC.IMJ", true},
        {"???.IMJ", "AB.IMJ", true},  // '?' also matches the blank padding at the end
        {"???.IMJ", "A.IMJ", true},
        {"???.IMJ", "ABCD.IMJ", false},
        {"A?C.IMJ", "AC.IMJ", false},  // ...but not a missing character in the middle
        {"A?C.IMJ", "ABC.IMJ", true},
        {"ABC.I?J", "ABC.IJ", false},
        {"ABC.IM?", "ABC.IM", true},
        {"ABC.?", "ABC", true},
        {"ABC", "ABC", true},
        {"ABC", "abc", true},
        {"ABC", "ABCD", false},
        {"ABC.IMJ", "ABC.IMJ", true},
        {"A.B.C", "A.B", false},
        {"", "ABC", false},
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

TEST(DosNames, OnlyPlainAscii83HostNamesAreVisibleInUpperCase) {
    // Refused are fields longer than 8 and 3, a second dot, an empty base, a dot with nothing
    // after it, spaces, and '+' or ';'.
    const struct {
        const char* host;
        const char* seen_as;  // nullptr: invisible
    } cases[] = {
        {"photo01.imj", "PHOTO01.IMJ"},
        {"Win.Ini", "WIN.INI"},
        {"README", "README"},
        {"A", "A"},
        {"12345678.123", "12345678.123"},
        {"~$_#!@%.{}'", "~$_#!@%.{}'"},
        {"123456789.IMJ", nullptr},  // base too long
        {"PHOTO.JPEG", nullptr},     // extension too long
        {"A.B.C", nullptr},
        {".hidden", nullptr},
        {"ABC.", nullptr},
        {"A B.IMJ", nullptr},
        {"A+B.IMJ", nullptr},
        {"A;B", nullptr},
        {"\xC3\xBC"
         "ber.imj",
         nullptr},  // UTF-8, not plain ASCII
        {"WIN.INI.lock", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> seen = dos_name_of_host(c.host);
        if (c.seen_as == nullptr) {
            EXPECT_FALSE(seen.has_value()) << c.host;
        } else {
            // value_or turns a wrongly refused name into a readable failure instead of an access
            // to an empty optional.
            EXPECT_EQ(seen.value_or("<invisible>"), c.seen_as) << c.host;
        }
    }
}

}  // namespace
