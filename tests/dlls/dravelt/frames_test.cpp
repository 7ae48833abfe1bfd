// Every effect ends on exactly the picture one BitBlt makes, whatever the raster operation
// and wherever the picture lies, and gets there progressively at 60 frames a second.
#include <algorithm>
#include <set>

#include "transition_fixture.h"
#include "win16/runtime.h"

namespace dravelt_test {
namespace {

// Rows with fields the program does not pass: the smallest grain and speed, a seed, a grain
// far larger than the picture.
const Row kOtherRows[] = {
    {1, 0, 0, 0},     {4, 1, 0, 60000}, {5, 1, 7, 0},      {5, 60000, 0, 20}, {7, 0, 0, 0},
    {8, 60000, 0, 0}, {9, 1, 0, 0},     {10, 60000, 0, 0}, {11, 1, 0, 0},     {11, 60000, 0, 50},
};

std::vector<Row> every_row() {
    std::vector<Row> rows(std::begin(kProgramRows), std::end(kProgramRows));
    rows.insert(rows.end(), std::begin(kOtherRows), std::end(kOtherRows));
    return rows;
}

std::string describe(const Row& row) {
    return "effect " + std::to_string(row.effect) + " (" + std::to_string(row.field2) + ", " +
           std::to_string(row.field3) + ", " + std::to_string(row.field4) + ")";
}

TEST_F(TransitionTest, EveryEffectEndsOnThePlainBitBltsPicture) {
    struct Case {
        const char* what;
        Placement at;
    };
    const Case cases[] = {
        {"inside the screen", Placement{5, 4, 32, 24, 3, 2, SRCCOPY}},
        {"inverting what lies there", Placement{5, 4, 32, 24, 3, 2, SRCINVERT}},
        {"partly off the top left", Placement{-7, -5, kPictureWidth, kPictureHeight, 0, 0, SRCINVERT}},
        {"partly off the bottom right", Placement{40, 30, kPictureWidth, kPictureHeight, 0, 0, SRCCOPY}},
        {"one pixel", Placement{63, 0, 1, 1, 39, 29, SRCINVERT}},
        {"a pattern operation that reads the screen", Placement{10, 10, 17, 13, 0, 0, DSTINVERT}},
    };
    for (const Row& row : every_row()) {
        for (const Case& c : cases) {
            stop();
            start(win16::display::Depth::TrueColor);
            const Picture expected = expected_after(c.at);
            EXPECT_EQ(transition(row, c.at), 1) << describe(row) << ", " << c.what;
            EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn) << describe(row) << ", " << c.what;
            EXPECT_TRUE(screen() == expected) << describe(row) << ", " << c.what;
        }
    }
}

TEST_F(TransitionTest, TheEffectsEndOnThePictureOnPaletteDisplaysToo) {
    for (const auto depth : {win16::display::Depth::Colors256, win16::display::Depth::Colors16}) {
        for (const Row& row : kProgramRows) {
            stop();
            start(depth);
            const Placement at{3, 5, kPictureWidth, kPictureHeight, 0, 0, SRCINVERT};
            const Picture expected = expected_after(at);
            transition(row, at);
            EXPECT_TRUE(screen() == expected) << describe(row) << " at " << static_cast<int>(depth) << " bits";
        }
    }
}

// Each frame copies only what is new: a pixel shows the screen as it was until its piece
// comes, then the picture, and never anything else. Between the first and last frames the
// screen is neither the one nor the other.
TEST_F(TransitionTest, EveryEffectComesInProgressivelyPixelByPixel) {
    for (const Row& row : every_row()) {
        stop();
        start(win16::display::Depth::TrueColor);
        // The screen outside the picture never changes (the final picture shows that).
        const Placement at{8, 6, kPictureWidth, kPictureHeight, 0, 0, SRCCOPY};
        auto picture_area = [&] { return area(at); };
        const Picture before = picture_area();
        const Picture whole_after = expected_after(at);
        Picture after;
        for (int y = at.y; y < at.y + at.height; ++y) {
            for (int x = at.x; x < at.x + at.width; ++x) after.push_back(whole_after[y * kScreenWidth + x]);
        }
        std::vector<Picture> frames;
        host.on_poll = [&](int) { frames.push_back(picture_area()); };
        transition(row, at);
        ASSERT_GE(frames.size(), 2u) << describe(row);
        EXPECT_FALSE(frames[frames.size() / 2] == before) << describe(row);
        EXPECT_FALSE(frames[frames.size() / 2] == after) << describe(row);
        std::vector<bool> arrived(before.size(), false);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            for (std::size_t i = 0; i < before.size(); ++i) {
                const bool now_arrived = frames[f][i] == after[i] && after[i] != before[i];
                ASSERT_TRUE(frames[f][i] == before[i] || frames[f][i] == after[i]) << describe(row) << " frame " << f;
                ASSERT_FALSE(arrived[i] && !now_arrived) << describe(row) << ": pixel " << i << " went back";
                arrived[i] = now_arrived;
            }
        }
    }
}

// Frames come every 16 or 17 ms of host time, as 60 a second do, and a transition takes
// from 0.3 to 1.5 s. The host shows each frame and may act after each.
TEST_F(TransitionTest, EveryEffectTakesFromThreeTenthsToOneAndAHalfSecondsAtSixtyFramesASecond) {
    for (const Row& row : every_row()) {
        stop();
        start(win16::display::Depth::TrueColor);
        const DWORD begin = GetTickCount();
        transition(row);
        const DWORD took = GetTickCount() - begin;
        EXPECT_GE(took, 300u) << describe(row);
        EXPECT_LE(took, 1500u) << describe(row);
        ASSERT_FALSE(host.poll_ticks.empty()) << describe(row);
        DWORD previous = begin;
        std::set<DWORD> gaps;
        for (const DWORD tick : host.poll_ticks) {
            gaps.insert(tick - previous);
            previous = tick;
        }
        EXPECT_EQ(gaps, (std::set<DWORD>{16, 17})) << describe(row);
        EXPECT_EQ(host.poll_ticks.back(), GetTickCount()) << describe(row) << ": the last frame ends it";
        EXPECT_EQ(host.presents, host.polls) << describe(row);
        EXPECT_EQ(host.sleeps, host.polls) << describe(row);
    }
}

// The program's slower rows take longer: the speed field is the one that sets the length.
TEST_F(TransitionTest, TheSpeedFieldSetsHowLongATransitionTakes) {
    auto length_of = [&](Row row) {
        stop();
        start(win16::display::Depth::TrueColor);
        const DWORD begin = GetTickCount();
        transition(row);
        return GetTickCount() - begin;
    };
    EXPECT_LT(length_of(Row{1, 2, 0, 5}), length_of(Row{1, 2, 0, 10}));
    EXPECT_LT(length_of(Row{1, 2, 0, 10}), length_of(Row{1, 2, 0, 50}));
    EXPECT_EQ(length_of(Row{1, 2, 0, 50}), length_of(Row{1, 2, 0, 5000})) << "1.5 s at most";
    EXPECT_EQ(length_of(Row{9, 24, 0, 50}), length_of(Row{1, 2, 0, 50})) << "whatever the effect";
}

TEST_F(TransitionTest, EachTransitionIsRecordedWithItsEffect) {
    const std::uint32_t before = win16::transitions_begun();
    transition(Row{9, 24, 0, 50});
    transition(Row{6, 0, 0, 0});
    EXPECT_EQ(win16::transitions_begun(), before + 2);
    const auto records = win16::recent_transitions();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[records.size() - 2].effect, 9);
    EXPECT_FALSE(records[records.size() - 2].stopped);
    EXPECT_EQ(records.back().effect, 6);
    for (int i = 0; i < 20; ++i) transition(Row{6, 0, 0, 0});
    EXPECT_EQ(win16::recent_transitions().size(), win16::kTransitionsKept);
}

}  // namespace
}  // namespace dravelt_test
