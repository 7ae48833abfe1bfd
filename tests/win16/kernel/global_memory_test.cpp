#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "win16/runtime.h"

namespace {

TEST(GlobalMemory, ZeroInitAndSize) {
    const std::size_t before = win16::live_global_blocks();
    for (UINT flags : {GMEM_ZEROINIT, GHND, GPTR}) {
        HGLOBAL block = GlobalAlloc(flags, 1032);
        ASSERT_TRUE(block);
        EXPECT_EQ(GlobalSize(block), 1032u);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        for (int i = 0; i < 1032; ++i) ASSERT_EQ(bytes[i], 0) << "flags " << flags << " byte " << i;
        std::memset(bytes, 0xAB, 1032);  // dirty it so a reused allocation would show
        EXPECT_FALSE(GlobalUnlock(block));
        EXPECT_FALSE(GlobalFree(block));
    }
    EXPECT_EQ(win16::live_global_blocks(), before);
}

TEST(GlobalMemory, LockCountDecidesUnlockResultAndFree) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_TRUE(block);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);          // nothing moves while locked, or at all
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    EXPECT_EQ(GlobalFree(block), block) << "a locked block must not be freed";
    EXPECT_EQ(GlobalSize(block), 100u);
    EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(block));  // an extra unlock changes nothing
    EXPECT_FALSE(GlobalFree(block));
}

TEST(GlobalMemory, BadAndFreedHandlesGiveNothing) {
    const std::size_t before = win16::live_global_blocks();
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_TRUE(block);
    EXPECT_FALSE(GlobalFree(block));
    for (HGLOBAL bad : {block, HGLOBAL(nullptr), HGLOBAL(WORD{0xFFFF}), HGLOBAL(WORD{0x7777})}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFree(bad), bad);
    }
    EXPECT_EQ(win16::live_global_blocks(), before);
}

TEST(GlobalMemory, HandlesAreDistinctNonZeroAndSlotsAreReused) {
    const std::size_t before = win16::live_global_blocks();
    std::vector<HGLOBAL> blocks;
    for (int i = 0; i < 100; ++i) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(i + 1));
        ASSERT_TRUE(block);
        for (HGLOBAL other : blocks) ASSERT_NE(block, other);
        blocks.push_back(block);
    }
    EXPECT_EQ(win16::live_global_blocks(), before + 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GlobalSize(blocks[i]), static_cast<DWORD>(i + 1));

    const HGLOBAL freed = blocks[40];
    EXPECT_FALSE(GlobalFree(freed));
    HGLOBAL again = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_EQ(again, freed);  // the slot comes back rather than the table growing
    EXPECT_EQ(GlobalSize(again), 8u);
    blocks[40] = again;

    for (HGLOBAL block : blocks) EXPECT_FALSE(GlobalFree(block));
    EXPECT_EQ(win16::live_global_blocks(), before);
}

TEST(GlobalMemory, ZeroBytesGivesNoBlock) {
    const std::size_t before = win16::live_global_blocks();
    EXPECT_FALSE(GlobalAlloc(GHND, 0));
    EXPECT_EQ(win16::live_global_blocks(), before);
}

// Sizes are 32-bit: a block larger than 64 KB and one near 4 GB keep their full size.
TEST(GlobalMemory, SizesUseAllThirtyTwoBits) {
    HGLOBAL medium = GlobalAlloc(GMEM_ZEROINIT, 0x12345);
    ASSERT_TRUE(medium);
    EXPECT_EQ(GlobalSize(medium), 0x12345u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(medium));
    bytes[0x12344] = 1;
    GlobalUnlock(medium);
    EXPECT_FALSE(GlobalFree(medium));

    HGLOBAL huge = GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFF0u);
    if (!huge) GTEST_SKIP() << "this host cannot reserve 4 GB; GlobalAlloc refused it cleanly";
    EXPECT_EQ(GlobalSize(huge), 0xFFFFFFF0u);
    auto* far_end = static_cast<unsigned char*>(GlobalLock(huge));
    far_end[0xFFFFFFEFu] = 7;  // the last byte is ours
    EXPECT_EQ(far_end[0xFFFFFFEFu], 7);
    GlobalUnlock(huge);
    EXPECT_FALSE(GlobalFree(huge));
}

// Any pointer into a block finds it, from its first byte to its last; pointers just outside,
// into freed blocks or into other memory find none. Several hundred blocks, so a search that
// went wrong between neighbours would show.
TEST(GlobalMemory, HandleOfAPointerAnywhereInItsBlock) {
    std::vector<HGLOBAL> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(1 + 37 * (i % 9))));
    for (HGLOBAL block : blocks) {
        const auto* first = static_cast<const unsigned char*>(GlobalLock(block));
        ASSERT_NE(first, nullptr);
        const DWORD size = GlobalSize(block);
        EXPECT_EQ(GlobalHandle(first), block);
        EXPECT_EQ(GlobalHandle(first + size / 2), block);
        EXPECT_EQ(GlobalHandle(first + size - 1), block);
        // Past the end lies no block, or another one.
        EXPECT_NE(GlobalHandle(first + size), block);
        EXPECT_NE(GlobalHandle(first - 1), block);
        EXPECT_FALSE(GlobalUnlock(block));  // the lock count is as it was
    }
    int on_stack = 0;
    EXPECT_FALSE(GlobalHandle(&on_stack));
    EXPECT_FALSE(GlobalHandle(nullptr));

    const auto* freed = static_cast<const unsigned char*>(GlobalLock(blocks[7]));
    GlobalUnlock(blocks[7]);
    ASSERT_FALSE(GlobalFree(blocks[7]));
    EXPECT_FALSE(GlobalHandle(freed));
    blocks.erase(blocks.begin() + 7);
    for (HGLOBAL block : blocks) EXPECT_FALSE(GlobalFree(block));
}

}  // namespace
