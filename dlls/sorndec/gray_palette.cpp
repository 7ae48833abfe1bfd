#include "gray_palette.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sorndec {
namespace {

struct Cluster {
    double weight = 0;
    double sum = 0;  // of level times count
    double mean() const { return sum / weight; }
};

// What merging two neighbours adds to the squared error.
double merge_cost(const Cluster& a, const Cluster& b) {
    const double d = a.mean() - b.mean();
    return a.weight * b.weight / (a.weight + b.weight) * d * d;
}

}  // namespace

Palette gray_palette(const LevelCounts& counts, unsigned max_levels) {
    std::vector<Cluster> clusters;
    for (unsigned level = 0; level < 256; ++level) {
        if (counts[level] > 0) clusters.push_back({double(counts[level]), double(level) * counts[level]});
    }
    if (max_levels == 0) max_levels = 1;
    // Neighbours merge where it costs least, until few enough are left...
    while (clusters.size() > max_levels) {
        std::size_t best = 0;
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i + 1 < clusters.size(); ++i) {
            const double cost = merge_cost(clusters[i], clusters[i + 1]);
            if (cost < least) {
                least = cost;
                best = i;
            }
        }
        clusters[best].weight += clusters[best + 1].weight;
        clusters[best].sum += clusters[best + 1].sum;
        clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    std::vector<double> centres;
    for (const Cluster& c : clusters) centres.push_back(c.mean());
    // ...then each gray moves to the mean of the levels nearest to it (a few k-means steps;
    // with few grays the merges alone leave them off their best places).
    if (clusters.size() == max_levels) {
        for (int pass = 0; pass < 8; ++pass) {
            std::vector<Cluster> nearest(centres.size());
            std::size_t k = 0;
            for (unsigned level = 0; level < 256; ++level) {
                if (counts[level] == 0) continue;
                while (k + 1 < centres.size() && std::abs(centres[k + 1] - level) < std::abs(centres[k] - level)) ++k;
                nearest[k].weight += counts[level];
                nearest[k].sum += double(level) * counts[level];
            }
            bool moved = false;
            for (std::size_t i = 0; i < centres.size(); ++i) {
                if (nearest[i].weight == 0) continue;
                const double next = nearest[i].mean();
                if (std::abs(next - centres[i]) > 0.01) moved = true;
                centres[i] = next;
            }
            if (!moved) break;
        }
    }
    Palette palette;
    for (double c : centres) {
        const auto level = static_cast<BYTE>(std::clamp(std::lround(c), 0L, 255L));
        // Two means may round to the same level: keep one.
        if (palette.count > 0 && palette.colors[palette.count - 1].r == level) continue;
        palette.colors[palette.count++] = {level, level, level};
    }
    return palette;
}

}  // namespace sorndec
