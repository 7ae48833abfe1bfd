/*
 * Builds a palette by cutting the box with the largest weighted squared error in two, again and
 * again, until there are max_colors boxes or no error is left. A box is a half-open index range
 * into the one sample vector, so sorting a box reorders its own range and leaves the ranges of the
 * others valid. The sums kept with a box give its error, its widest channel and, at the end, its
 * mean colour. The palette is written after the last cut, so a stop leaves it empty.
 */
#include "median_cut.h"

#include <algorithm>
#include <cmath>

namespace sorndec {
namespace {

struct Moments {
    double weight = 0;
    double sum[3] = {0, 0, 0};
    double squares[3] = {0, 0, 0};

    void add(const ColorSample& s) {
        const double w = s.weight;
        const float c[3] = {s.r, s.g, s.b};
        weight += w;
        for (int k = 0; k < 3; ++k) {
            sum[k] += w * c[k];
            squares[k] += w * c[k] * c[k];
        }
    }
    // Total weighted squared deviation, not divided by the weight, so errors of different boxes
    // can be added and compared. Two samples of weight 1 at 0 and 10 give 100 - 10 * 10 / 2 = 50.
    double variance(int k) const { return weight > 0 ? squares[k] - sum[k] * sum[k] / weight : 0; }
    double error() const { return variance(0) + variance(1) + variance(2); }
};

struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    Moments moments;
    double error = 0;
};

Moments moments_of(const std::vector<ColorSample>& samples, std::size_t begin, std::size_t end) {
    Moments m;
    for (std::size_t i = begin; i < end; ++i) m.add(samples[i]);
    return m;
}

float channel(const ColorSample& s, int k) { return k == 0 ? s.r : (k == 1 ? s.g : s.b); }

// Sorts the box along its widest channel and cuts it where the two halves' errors sum least.
bool split(std::vector<ColorSample>& samples, const Box& box, Box& low, Box& high) {
    if (box.end - box.begin < 2) return false;
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (box.moments.variance(k) > box.moments.variance(axis)) axis = k;
    }
    std::sort(samples.begin() + static_cast<std::ptrdiff_t>(box.begin),
              samples.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const ColorSample& a, const ColorSample& b) { return channel(a, axis) < channel(b, axis); });
    Moments left;
    double best = INFINITY;
    std::size_t cut = 0;
    // Stops one short of the end so that the right half keeps at least one sample.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        left.add(samples[i]);
        Moments right;
        // The right half is the box minus the left, so trying every cut takes one pass instead of
        // a fresh sum for each.
        right.weight = box.moments.weight - left.weight;
        for (int k = 0; k < 3; ++k) {
            right.sum[k] = box.moments.sum[k] - left.sum[k];
            right.squares[k] = box.moments.squares[k] - left.squares[k];
        }
        const double total = left.error() + right.error();
        if (total < best) {
            best = total;
            cut = i + 1;
        }
    }
    if (cut == 0) return false;
    // Summed afresh from the samples, so the rounding of the subtractions above is not handed down
    // to later cuts.
    low = {box.begin, cut, moments_of(samples, box.begin, cut), 0};
    high = {cut, box.end, moments_of(samples, cut, box.end), 0};
    low.error = low.moments.error();
    high.error = high.moments.error();
    return true;
}

BYTE mean_channel(const Moments& m, int k) {
    return static_cast<BYTE>(std::clamp(std::lround(m.sum[k] / m.weight), 0L, 255L));
}

}  // namespace

bool median_cut(std::vector<ColorSample>& samples, unsigned max_colors, AbortWatch& watch, Palette& palette) {
    // max_colors may be at most 256, the room in palette.colors.
    palette.count = 0;
    if (samples.empty() || max_colors == 0) return !watch.stopped();
    std::vector<Box> boxes;
    boxes.push_back({0, samples.size(), moments_of(samples, 0, samples.size()), 0});
    boxes[0].error = boxes[0].moments.error();
    while (boxes.size() < max_colors) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.error < b.error; });
        if (widest->error <= 0) break;
        Box low;
        Box high;
        // Taken before the box is overwritten by its lower half: the work reported covers the
        // whole range just sorted.
        const std::size_t size = widest->end - widest->begin;
        if (!split(samples, *widest, low, high)) {
            widest->error = 0;  // one sample: nothing left to split
            continue;
        }
        *widest = low;
        // The push may move the vector and invalidate `widest`, so the lower half has to be stored
        // first.
        boxes.push_back(high);
        if (watch.work(size * 8)) return false;
    }
    for (const Box& box : boxes) {
        palette.colors[palette.count++] = {mean_channel(box.moments, 0), mean_channel(box.moments, 1),
                                           mean_channel(box.moments, 2)};
    }
    return true;
}

}  // namespace sorndec
