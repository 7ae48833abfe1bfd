/*
 * Improves a palette by moving each colour to the weighted mean of the samples nearest to it, pass
 * after pass, until nothing moves or the iterations run out. Entries keep their index and the
 * count stays the same.
 */
#include "palette_refine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "nearest_color.h"

namespace sorndec {

bool refine_palette(const std::vector<ColorSample>& samples, unsigned iterations, AbortWatch& watch, Palette& palette) {
    struct Sum {
        double weight = 0;
        double r = 0;
        double g = 0;
        double b = 0;
    };
    for (unsigned pass = 0; pass < iterations; ++pass) {
        // Rebuilt for each pass, because it holds its own copy of the colours and candidate lists
        // that go stale once they move.
        NearestColor nearest(palette);
        std::array<Sum, 256> sums{};
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const ColorSample& s = samples[i];
            const BYTE k = nearest.find(static_cast<int>(std::lround(s.r)), static_cast<int>(std::lround(s.g)),
                                        static_cast<int>(std::lround(s.b)));
            Sum& sum = sums[k];
            sum.weight += s.weight;
            sum.r += s.weight * s.r;
            sum.g += s.weight * s.g;
            sum.b += s.weight * s.b;
            // Colours change only after all samples are summed, so a stop here leaves the result
            // of the last full pass.
            if ((i & 1023) == 1023 && watch.work(1024 * 16)) return false;
        }
        bool moved = false;
        for (unsigned k = 0; k < palette.count; ++k) {
            if (sums[k].weight == 0) continue;  // nothing nearest: keep the colour where it is
            const auto mean = [&](double v) {
                return static_cast<BYTE>(std::clamp(std::lround(v / sums[k].weight), 0L, 255L));
            };
            const Rgb next{mean(sums[k].r), mean(sums[k].g), mean(sums[k].b)};
            Rgb& current = palette.colors[k];
            // Compared as rounded bytes, so shifts too small to change a level count as settled.
            if (next.r != current.r || next.g != current.g || next.b != current.b) moved = true;
            current = next;
        }
        if (!moved) break;
    }
    return true;
}

}  // namespace sorndec
