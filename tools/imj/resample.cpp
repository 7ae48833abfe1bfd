#include "resample.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <deque>
#include <vector>

namespace imj {
namespace {

// sRGB transfer function both ways.
const std::array<float, 256>& to_linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] = static_cast<float>(c <= 0.04045 ? c / 12.92
                                                                             : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

std::uint8_t to_srgb_exactly(float linear) {
    const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(s * 255));
}

// to_srgb_exactly without a pow for each value (a large picture has hundreds of millions).
// The function only ever rises, so the smallest float that gives each code, found once,
// gives back exactly the same code for any value; and those starts lie more than 1/4096
// apart in linear light (1/3300 at the dark end), so each 1/4096 of the range holds at most
// one. Checked against to_srgb_exactly for every float from 0 to 1.5.
struct SrgbTable {
    static constexpr int kSteps = 4096;
    std::array<float, 256> starts{};             // starts[c]: the smallest value that gives code c + 1
    std::array<std::uint8_t, kSteps> code_at{};  // the code at the start of each step
};

const SrgbTable& srgb_table() {
    static const SrgbTable table = [] {
        SrgbTable t;
        for (int code = 1; code <= 255; ++code) {
            // Non-negative floats sort as their bit patterns do.
            std::uint32_t low = 0;
            std::uint32_t high = std::bit_cast<std::uint32_t>(1.0f);
            while (low < high) {
                const std::uint32_t mid = low + (high - low) / 2;
                if (to_srgb_exactly(std::bit_cast<float>(mid)) >= code) {
                    high = mid;
                } else {
                    low = mid + 1;
                }
            }
            t.starts[static_cast<std::size_t>(code - 1)] = std::bit_cast<float>(low);
        }
        t.starts[255] = 2.0f;  // no code after 255
        for (int step = 0; step < SrgbTable::kSteps; ++step) {
            t.code_at[static_cast<std::size_t>(step)] = to_srgb_exactly(static_cast<float>(step) / SrgbTable::kSteps);
        }
        return t;
    }();
    return table;
}

std::uint8_t to_srgb(float linear) {
    if (!(linear > 0.0f)) return 0;
    if (linear >= 1.0f) return 255;
    const SrgbTable& t = srgb_table();
    const std::uint8_t code = t.code_at[static_cast<std::size_t>(linear * SrgbTable::kSteps)];
    return static_cast<std::uint8_t>(code + (linear >= t.starts[code] ? 1 : 0));
}

// For one axis: which source pixels each output pixel covers, and how much of each.
struct Span {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Span> spans(int source, int target) {
    std::vector<Span> out(static_cast<std::size_t>(target));
    const double scale = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        const double begin = i * scale;
        const double end = (i + 1) * scale;
        Span& span = out[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(std::floor(begin));
        const int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
        for (int s = span.first; s <= last; ++s) {
            const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            span.weights.push_back(static_cast<float>(covered / scale));
        }
    }
    return out;
}

}  // namespace

void fit_size(int width, int height, int max_width, int max_height, int& out_width, int& out_height) {
    if (width <= max_width && height <= max_height) {
        out_width = width;
        out_height = height;
        return;
    }
    const double scale = std::min(static_cast<double>(max_width) / width, static_cast<double>(max_height) / height);
    out_width = std::max(1, static_cast<int>(std::lround(width * scale)));
    out_height = std::max(1, static_cast<int>(std::lround(height * scale)));
    out_width = std::min(out_width, max_width);
    out_height = std::min(out_height, max_height);
}

Image scale_down(Image image, int width, int height) {
    if (width == image.width && height == image.height) return image;
    const auto& linear = to_linear();
    const std::vector<Span> across = spans(image.width, width);
    const std::vector<Span> down = spans(image.height, height);
    Image result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // Source rows one at a time: each shrinks across to `width` linear pixels and goes into
    // the output rows it covers, each kept in linear light until its last source row is in.
    // Only those few rows are held, however tall the picture.
    const std::size_t row_size = static_cast<std::size_t>(width) * 3;
    std::vector<float> shrunk(row_size);
    std::deque<std::vector<float>> open_rows;  // output rows first_open, first_open + 1, ...
    int first_open = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& span = across[static_cast<std::size_t>(x)];
            float sum[3] = {0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* p = image.at(span.first + static_cast<int>(k), y);
                for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * linear[p[c]];
            }
            for (int c = 0; c < 3; ++c) shrunk[3 * x + c] = sum[c];
        }
        for (int out = first_open; out < height && down[static_cast<std::size_t>(out)].first <= y; ++out) {
            const Span& span = down[static_cast<std::size_t>(out)];
            const std::size_t k = static_cast<std::size_t>(y - span.first);
            if (k >= span.weights.size()) continue;
            const auto open = static_cast<std::size_t>(out - first_open);
            if (open == open_rows.size()) open_rows.emplace_back(row_size, 0.0f);
            std::vector<float>& sum = open_rows[open];
            for (std::size_t i = 0; i < row_size; ++i) sum[i] += span.weights[k] * shrunk[i];
        }
        while (first_open < height) {
            const Span& span = down[static_cast<std::size_t>(first_open)];
            if (span.first + static_cast<int>(span.weights.size()) - 1 > y) break;
            std::uint8_t* out = &result.rgb[static_cast<std::size_t>(first_open) * row_size];
            for (std::size_t i = 0; i < row_size; ++i) out[i] = to_srgb(open_rows.front()[i]);
            open_rows.pop_front();
            ++first_open;
        }
    }
    return result;
}

}  // namespace imj
