// The quantiser's parts where a fault hides behind a plausible picture: the nearest-colour
// search with its early exit, and the palette a median cut gives for few colours.
#include <gtest/gtest.h>

#include <random>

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

}  // namespace
}  // namespace sorndec
