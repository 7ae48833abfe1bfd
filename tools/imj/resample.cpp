#include "resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace imj {
namespace {

// sRGB transfer function both ways.
const std::array<float, 256>& to_linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

std::uint8_t to_srgb(float linear) {
    const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(s * 255));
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
    // Rows first: each source row shrinks to `width` linear pixels.
    std::vector<float> rows(static_cast<std::size_t>(image.height) * width * 3);
    for (int y = 0; y < image.height; ++y) {
        float* out = &rows[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            const Span& span = across[static_cast<std::size_t>(x)];
            float sum[3] = {0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* p = image.at(span.first + static_cast<int>(k), y);
                for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * linear[p[c]];
            }
            for (int c = 0; c < 3; ++c) out[3 * x + c] = sum[c];
        }
    }
    std::vector<std::uint8_t>().swap(image.rgb);  // what is left is in `rows`: the source can go
    Image result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const Span& span = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            float sum[3] = {0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const float* p = &rows[(static_cast<std::size_t>(span.first) + k) * width * 3 + 3 * x];
                for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * p[c];
            }
            for (int c = 0; c < 3; ++c) result.at(x, y)[c] = to_srgb(sum[c]);
        }
    }
    return result;
}

}  // namespace imj
