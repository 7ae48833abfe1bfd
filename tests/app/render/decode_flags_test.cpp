/*
 * Checks how set_decode_flags turns the colour count and colour setting in the shared app state
 * into a decode mode and two flag words, and that decode_flags returns all three ORed together.
 * Each case starts from a fresh AppState filled with stale values, so a branch that forgets to
 * write a field shows up as extra bits.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "render/decode_flags.h"
#include "shell/app_state.h"

namespace {

TEST(DecodeFlagsTest, FollowTheColourCountAndTheColourSetting) {
    const struct {
        WORD num_colors;
        std::int16_t color_mode;
        DWORD mode;
        DWORD flags;
    } cases[] = {
        {0, 2020, 3, 0x01010003},
        {2, 2020, 3, 0x01010003},
        {16, 2020, 3, 0x01010003},
        {17, 2020, 2, 0x01010002},
        {256, 2020, 2, 0x01010002},
        {257, 2020, 0, 0x00000000},
        {0x8000, 2020, 0, 0x00000000},
        {0xFFFF, 2020, 0, 0x00000000},  // NUMCOLORS -1
        {0, 2021, 4, 0x01010004},
        {16, 2021, 4, 0x01010004},
        {256, 2021, 4, 0x01010004},
        {257, 2021, 4, 0x01010004},
        {0xFFFF, 2021, 4, 0x01010004},
        // Only 2021 means grayscale; anything else reads as colour.
        {16, 0, 3, 0x01010003},
        {0xFFFF, 2022, 0, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "num_colors " << c.num_colors << ", color_mode " << c.color_mode);
        app = AppState{};
        // Leftovers of an earlier choice must not survive a new one.
        app.decode_mode = 0xFF;
        // With 256 colours the OR must come to 0x01010002; one flag word left at 0xFFFFFFFF would
        // turn it into 0xFFFFFFFF.
        app.decode_flag_a = 0xFFFFFFFF;
        app.decode_flag_b = 0xFFFFFFFF;
        app.num_colors = c.num_colors;
        app.color_mode = c.color_mode;
        set_decode_flags();
        EXPECT_EQ(app.decode_mode, c.mode);
        EXPECT_EQ(decode_flags(), c.flags);
        EXPECT_EQ(app.decode_flag_a | app.decode_flag_b | app.decode_mode, c.flags);
    }
}

}  // namespace
