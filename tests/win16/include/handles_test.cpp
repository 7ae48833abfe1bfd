/*
 * Checks that the Windows handle kinds are distinct types that still accept the old null
 * spellings, and that packed words come apart unchanged. The conversion rules are static_asserts,
 * so breaking one stops the build.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <type_traits>

TEST(Handles, NullForms) {
    HWND a = 0;
    HWND b = NULL;
    HWND c{};
    EXPECT_FALSE(a);
    EXPECT_TRUE(!b);
    EXPECT_EQ(a, c);
    EXPECT_TRUE(a == 0);
    HWND d = (HWND)WORD{0x1234};
    EXPECT_TRUE(d);
    EXPECT_NE(d, a);
}

TEST(Handles, KindsDoNotMix) {
    static_assert(!std::is_convertible_v<HWND, HDC>);
    static_assert(!std::is_convertible_v<HDC, HWND>);
    static_assert(!std::is_convertible_v<WORD, HWND>);
    static_assert(std::is_convertible_v<HBRUSH, HGDIOBJ>);
    static_assert(!std::is_convertible_v<HGDIOBJ, HBRUSH>);
    static_assert(!std::is_convertible_v<HBRUSH, HPEN>);
    HBRUSH brush = (HBRUSH)WORD{7};
    HGDIOBJ object = brush;
    EXPECT_EQ((HBRUSH)object, brush);
}

TEST(Packing, LowThirtyTwoBitsAreZeroExtended) {
    // Packs to 0x8001FFFF, whose top bit is set; it stays positive only because LPARAM is wider
    // than 32 bits here.
    LPARAM p = MAKELPARAM(0xFFFF, 0x8001);
    EXPECT_EQ(LOWORD(p), 0xFFFF);
    EXPECT_EQ(HIWORD(p), 0x8001);
    EXPECT_GT(p, 0) << "a 16-bit notification code must not sign-extend into the upper half";
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}
