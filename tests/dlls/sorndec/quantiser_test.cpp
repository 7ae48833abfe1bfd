// The quantiser's parts where a fault hides behind a plausible picture: the nearest-colour
// search with its early exit, the palette a median cut gives for few colours, the grays
// chosen for a gray photo and the exact colours of a small one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "color_histogram.h"
#include "gray_level_dither.h"
#include "gray_palette.h"
#include "median_cut.h"
#include "nearest_color.h"
#include "palette_refine.h"

namespace sorndec {
namespace {

int distance(const Rgb& c, int r, int g, int b) {
    return (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
}

TEST(NearestColor, AgreesWithAFullSearch) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 255);
    for (unsigned size : {1u, 2u, 16u, 100u, 236u}) {
        Palette palette;
        for (unsigned i = 0; i < size; ++i) {
            palette.colors[palette.count++] = {static_cast<BYTE>(level(random)), static_cast<BYTE>(level(random)),
                                               static_cast<BYTE>(level(random))};
        }
        NearestColor nearest(palette);
        for (int trial = 0; trial < 5000; ++trial) {
            const int r = level(random);
            const int g = level(random);
            const int b = level(random);
            int best = distance(palette.colors[0], r, g, b);
            for (unsigned i = 1; i < size; ++i) best = std::min(best, distance(palette.colors[i], r, g, b));
            const BYTE found = nearest.find(r, g, b);
            ASSERT_LT(found, size);
            ASSERT_EQ(distance(palette.colors[found], r, g, b), best) << size << ": " << r << "," << g << "," << b;
        }
    }
}

TEST(MedianCut, FewColoursComeBackAsThemselves) {
    std::vector<ColorSample> samples = {
        {10, 20, 30, 500}, {250, 250, 250, 40}, {200, 10, 10, 3}, {10, 200, 10, 1000}, {90, 90, 200, 7}};
    AbortWatch watch(nullptr, nullptr);
    Palette palette;
    ASSERT_TRUE(median_cut(samples, 16, watch, palette));
    ASSERT_TRUE(refine_palette(samples, 4, watch, palette));
    ASSERT_EQ(palette.count, 5u);
    for (const ColorSample& s : samples) {
        NearestColor nearest(palette);
        const Rgb c = palette.colors[nearest.find(static_cast<int>(s.r), static_cast<int>(s.g), static_cast<int>(s.b))];
        EXPECT_EQ(distance(c, static_cast<int>(s.r), static_cast<int>(s.g), static_cast<int>(s.b)), 0);
    }
}

// Two tight clusters and a budget of two: one colour for each cluster, at its weighted mean.
TEST(MedianCut, SplitsBetweenClustersAtTheirMeans) {
    std::vector<ColorSample> samples;
    for (int i = 0; i < 10; ++i) {
        samples.push_back({static_cast<float>(20 + i), 40, 60, 10});
        samples.push_back({static_cast<float>(200 + i), 180, 160, 30});
    }
    AbortWatch watch(nullptr, nullptr);
    Palette palette;
    ASSERT_TRUE(median_cut(samples, 2, watch, palette));
    ASSERT_EQ(palette.count, 2u);
    const Rgb a = palette.colors[0].r < palette.colors[1].r ? palette.colors[0] : palette.colors[1];
    const Rgb b = palette.colors[0].r < palette.colors[1].r ? palette.colors[1] : palette.colors[0];
    EXPECT_EQ(a.r, 25);  // 24.5 rounded away from zero
    EXPECT_EQ(a.g, 40);
    EXPECT_EQ(b.r, 205);
    EXPECT_EQ(b.b, 160);
}

// A photo of few grays gets exactly them; one of more gets the most grays allowed, spread
// where its pixels are, so that no level lies far from a gray.
TEST(GrayPalette, EveryLevelWhenFewTheBestOnesWhenMany) {
    LevelCounts few{};
    for (int level : {3, 40, 41, 200, 255}) few[static_cast<std::size_t>(level)] = 10;
    Palette palette = gray_palette(few, 236);
    ASSERT_EQ(palette.count, 5u);
    const BYTE levels[] = {3, 40, 41, 200, 255};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(palette.colors[i].g, levels[i]);

    LevelCounts all{};
    for (std::size_t level = 0; level < 256; ++level) all[level] = 1000;
    all[128] = 1000000;  // one level takes most pixels: it must be a gray of its own
    for (unsigned max : {236u, 16u}) {
        palette = gray_palette(all, max);
        ASSERT_EQ(palette.count, max);
        int worst = 0;
        bool has_128 = false;
        for (int level = 0; level < 256; ++level) {
            int nearest = 255;
            for (unsigned i = 0; i < palette.count; ++i)
                nearest = std::min(nearest, std::abs(palette.colors[i].g - level));
            worst = std::max(worst, nearest);
        }
        for (unsigned i = 0; i < palette.count; ++i) {
            has_128 = has_128 || palette.colors[i].g == 128;
            EXPECT_EQ(palette.colors[i].r, palette.colors[i].b);
            if (i > 0) {
                EXPECT_LT(palette.colors[i - 1].g, palette.colors[i].g);
            }
        }
        EXPECT_TRUE(has_128) << max;
        EXPECT_LE(worst, max == 236 ? 1 : 10) << max;
    }
}

// Diffusion keeps a flat level between two grays at its mean; without it, the nearest.
TEST(GrayLevelDither, KeepsTheMeanBetweenGrays) {
    Palette grays;
    for (BYTE level : {0, 100, 200}) grays.colors[grays.count++] = {level, level, level};
    constexpr std::size_t kWidth = 64;
    std::vector<BYTE> row(kWidth, 130);
    std::vector<BYTE> out(kWidth * 8);
    const BYTE* in[8];
    BYTE* indices[8];
    for (int i = 0; i < 8; ++i) {
        in[i] = row.data();
        indices[i] = out.data() + i * kWidth;
    }
    GrayLevelDither(kWidth, grays, Diffusion::FloydSteinberg).map_rows(in, indices, 8);
    double sum = 0;
    for (BYTE index : out) {
        ASSERT_LT(index, 3);
        sum += grays.colors[index].g;
    }
    EXPECT_NEAR(sum / static_cast<double>(out.size()), 130, 1.5);
    GrayLevelDither(kWidth, grays, Diffusion::None).map_rows(in, indices, 8);
    for (BYTE index : out) EXPECT_EQ(index, 1);
}

TEST(ColorHistogram, KeepsExactColoursWhileFewAndTellsGray) {
    const BYTE row[] = {9, 9, 9, 200, 10, 10, 9, 9, 9, 0, 0, 0};
    ColorHistogram few(3);
    few.add_rgb_row(row, 4, 1);
    const Palette exact = few.exact_colors();
    ASSERT_EQ(exact.count, 3u);  // in ascending RGB order
    EXPECT_EQ(exact.colors[0].r, 0);
    EXPECT_EQ(exact.colors[1].r, 9);
    EXPECT_EQ(exact.colors[2].r, 200);
    EXPECT_FALSE(few.all_gray());

    ColorHistogram too_many(2);
    too_many.add_rgb_row(row, 4, 1);
    EXPECT_EQ(too_many.exact_colors().count, 0u);

    ColorHistogram gray;
    gray.add_rgb_row(row, 4, 2);  // pixels 0 and 2 only: both gray
    EXPECT_TRUE(gray.all_gray());
}

}  // namespace
}  // namespace sorndec
