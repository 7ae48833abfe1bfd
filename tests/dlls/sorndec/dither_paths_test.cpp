// Error diffusion has a scalar path and sweeps of many rows at once with SSE2 and AVX2.
// Each must give, pixel for pixel, Floyd-Steinberg as written out plainly below, for any
// width, any palette and rows handed over in batches of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "color_dither.h"
#include "gray_dither.h"
#include "nearest_color.h"
#include "vector_units.h"

namespace sorndec {
namespace {

constexpr VectorUnits kPaths[] = {VectorUnits::None, VectorUnits::Sse2, VectorUnits::Avx2};

struct Picture {
    std::size_t width = 0;
    std::size_t height = 0;
    unsigned channels = 1;
    std::vector<BYTE> pixels;

    BYTE* row(std::size_t y) { return pixels.data() + y * width * channels; }
};

// Noise, flat areas and hard edges at both ends of the range, where the clamps matter.
Picture random_picture(std::mt19937& random, unsigned channels) {
    Picture p;
    p.width = 1 + random() % 140;
    p.height = 1 + random() % 90;
    p.channels = channels;
    p.pixels.resize(p.width * p.height * channels);
    const unsigned kind = random() % 3;
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        switch (kind) {
            case 0: p.pixels[i] = static_cast<BYTE>(random()); break;
            case 1: p.pixels[i] = random() % 2 ? 0 : 255; break;
            default: p.pixels[i] = static_cast<BYTE>(120 + (i / channels / 7) % 9); break;
        }
    }
    return p;
}

// Every pixel gets 7/16 of its left neighbour's error and 3/16, 5/16 and 1/16 of the errors
// of the pixels above right, above and above left, rounded once: (sum + 8) >> 4.
template <class Quantise>
std::vector<BYTE> plain_floyd_steinberg(const Picture& p, Quantise&& quantise) {
    const unsigned c = p.channels;
    std::vector<int> above((p.width + 2) * c, 0);
    std::vector<int> here((p.width + 2) * c, 0);
    std::vector<BYTE> out(p.width * p.height);
    for (std::size_t y = 0; y < p.height; ++y) {
        std::fill(here.begin(), here.end(), 0);
        for (std::size_t x = 0; x < p.width; ++x) {
            int v[3] = {0, 0, 0};
            for (unsigned k = 0; k < c; ++k) {
                const int owed = 3 * above[(x + 2) * c + k] + 5 * above[(x + 1) * c + k] + above[x * c + k] +
                                 7 * here[x * c + k];
                v[k] = std::clamp(p.pixels[(y * p.width + x) * c + k] + ((owed + 8) >> 4), 0, 255);
            }
            int e[3] = {0, 0, 0};
            out[y * p.width + x] = quantise(v, e);
            for (unsigned k = 0; k < c; ++k) here[(x + 1) * c + k] = e[k];
        }
        std::swap(above, here);
    }
    return out;
}

// Rows in batches of random size, as the decoder and the strips hand them over.
template <class MapBatch>
void in_batches(std::mt19937& random, std::size_t height, MapBatch&& map_batch) {
    const unsigned batch = 1 + random() % 70;
    for (std::size_t y = 0; y < height; y += batch) {
        map_batch(y, static_cast<unsigned>(std::min<std::size_t>(batch, height - y)));
    }
}

class DitherPaths : public ::testing::Test {
protected:
    void TearDown() override { limit_vector_units(VectorUnits::Avx2); }
};

TEST_F(DitherPaths, GraysAreFloydSteinbergOnEveryPath) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 150; ++trial) {
        const Picture picture = random_picture(random, 1);
        const std::vector<BYTE> expected = plain_floyd_steinberg(picture, [](const int* v, int* e) {
            const int k = (v[0] + 8) / 17;
            e[0] = v[0] - 17 * k;
            return static_cast<BYTE>(k);
        });
        for (VectorUnits path : kPaths) {
            limit_vector_units(path);
            Picture work = picture;
            std::vector<BYTE*> rows(work.height);
            for (std::size_t y = 0; y < work.height; ++y) rows[y] = work.row(y);
            GrayDither dither(work.width);
            in_batches(random, work.height, [&](std::size_t y, unsigned n) { dither.map_rows(rows.data() + y, n); });
            ASSERT_EQ(work.pixels, expected)
                << "path " << static_cast<int>(path) << ", " << work.width << " x " << work.height;
        }
    }
}

TEST_F(DitherPaths, ColoursAreFloydSteinbergOnEveryPath) {
    std::mt19937 random(12);
    for (int trial = 0; trial < 80; ++trial) {
        const Picture picture = random_picture(random, 3);
        Palette palette;
        const unsigned size = trial % 4 == 0 ? 1 + random() % 4 : 1 + random() % 236;
        for (unsigned i = 0; i < size; ++i) {
            palette.colors[palette.count++] = {static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                                               static_cast<BYTE>(random())};
        }
        // The cells' nearest entries, as the scalar path finds them, stand for the palette.
        const InverseMap reference_map(palette);
        const std::vector<BYTE> expected = plain_floyd_steinberg(picture, [&](const int* v, int* e) {
            const BYTE index = reference_map.lookup(static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]),
                                                    static_cast<unsigned>(v[2]));
            e[0] = v[0] - palette.colors[index].r;
            e[1] = v[1] - palette.colors[index].g;
            e[2] = v[2] - palette.colors[index].b;
            return index;
        });
        for (VectorUnits path : kPaths) {
            limit_vector_units(path);
            InverseMap map(palette);
            AbortWatch watch(nullptr, nullptr);
            ASSERT_TRUE(map.fill_cell_entries(watch));
            Picture work = picture;
            std::vector<const BYTE*> rows(work.height);
            std::vector<BYTE> indices(work.width * work.height);
            std::vector<BYTE*> out(work.height);
            for (std::size_t y = 0; y < work.height; ++y) {
                rows[y] = work.row(y);
                out[y] = indices.data() + y * work.width;
            }
            ColorDither dither(work.width, palette, map, Diffusion::FloydSteinberg);
            in_batches(random, work.height,
                       [&](std::size_t y, unsigned n) { dither.map_rows(rows.data() + y, out.data() + y, n); });
            ASSERT_EQ(indices, expected) << "path " << static_cast<int>(path) << ", " << work.width << " x "
                                         << work.height << ", " << size << " colours";
        }
    }
}

}  // namespace
}  // namespace sorndec
