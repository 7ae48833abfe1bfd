// Each pixel kernel on each path (forced in turn) over a 1620 × 1080 frame, in cache: what
// the run-time choice of path buys, kernel by kernel.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "gdi/pixel_kernels.h"

namespace {

using win16::gdi::PixelKernels;
using win16::gdi::SimdPath;

constexpr int kWidth = 1620;
constexpr int kHeight = 1080;

struct Frame {
    Frame() {
        std::mt19937 random(5);
        for (auto& b : source) b = static_cast<std::uint8_t>(random());
        for (auto& v : lut) v = random() & 0xFFFFFF;
        for (auto& b : byte_lut) b = static_cast<std::uint8_t>(random());
        for (auto& b : dest) b = static_cast<std::uint8_t>(random());
    }
    std::vector<std::uint8_t> source = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4);
    std::vector<std::uint8_t> dest = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4);
    std::vector<std::uint32_t> lut = std::vector<std::uint32_t>(256);
    std::vector<std::uint8_t> byte_lut = std::vector<std::uint8_t>(win16::gdi::kInverseColors +
                                                                   win16::gdi::kTableSlack);
};

Frame& frame() {
    static Frame f;
    return f;
}

enum class Kernel { Bgr24ToXrgb, Bgr24ToIndex, Index8ToXrgb, Index8ToIndex, Index4ToXrgb, Index4ToIndex, RopRow };

void run(const PixelKernels& k, Kernel kernel, Frame& f) {
    auto* out32 = reinterpret_cast<std::uint32_t*>(f.dest.data());
    const win16::gdi::RopTerms terms = win16::gdi::rop_terms(0x66, 0, win16::gdi::PixelFormat::Xrgb32);
    for (int y = 0; y < kHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kWidth;
        switch (kernel) {
            case Kernel::Bgr24ToXrgb: k.bgr24_to_xrgb(f.source.data() + 3 * row, kWidth, out32 + row); break;
            case Kernel::Bgr24ToIndex:
                k.bgr24_to_index(f.source.data() + 3 * row, kWidth, f.byte_lut.data(), f.dest.data() + row);
                break;
            case Kernel::Index8ToXrgb:
                k.index8_to_xrgb(f.source.data() + row, kWidth, f.lut.data(), out32 + row);
                break;
            case Kernel::Index8ToIndex:
                k.index8_to_index(f.source.data() + row, kWidth, f.byte_lut.data(), f.dest.data() + row);
                break;
            case Kernel::Index4ToXrgb:
                k.index4_to_xrgb(f.source.data() + row / 2, kWidth, f.lut.data(), out32 + row);
                break;
            case Kernel::Index4ToIndex:
                k.index4_to_index(f.source.data() + row / 2, kWidth, f.byte_lut.data(), f.dest.data() + row);
                break;
            case Kernel::RopRow:
                k.rop_row(f.dest.data() + 4 * row, f.source.data() + 4 * row, 4 * kWidth, terms);
                break;
        }
    }
}

const PixelKernels& kernels_of(SimdPath path) {
    switch (path) {
        case SimdPath::Avx2: return win16::gdi::avx2_kernels();
        case SimdPath::Ssse3: return win16::gdi::ssse3_kernels();
        case SimdPath::Scalar: break;
    }
    return win16::gdi::scalar_kernels();
}

void BM_Kernel(benchmark::State& state, Kernel kernel) {
    const auto path = static_cast<SimdPath>(state.range(0));
    if (static_cast<int>(path) > static_cast<int>(win16::gdi::best_simd_path())) {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    const PixelKernels& k = kernels_of(path);
    Frame& f = frame();
    for (auto _ : state) {
        run(k, kernel, f);
        benchmark::ClobberMemory();
    }
}

void BM_NearestColors(benchmark::State& state) {
    const auto path = static_cast<SimdPath>(state.range(0));
    if (static_cast<int>(path) > static_cast<int>(win16::gdi::best_simd_path())) {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    std::mt19937 random(236);
    std::vector<win16::gdi::Rgb> colors(236);
    for (auto& c : colors)
        c = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(random())};
    std::vector<std::uint8_t> out(win16::gdi::kInverseColors);
    for (auto _ : state) {
        kernels_of(path).nearest_colors(colors.data(), 236, out.data());
        benchmark::ClobberMemory();
    }
}

void paths(benchmark::internal::Benchmark* b) {
    b->ArgName("path")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Kernel, bgr24_to_xrgb, Kernel::Bgr24ToXrgb)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, bgr24_to_index, Kernel::Bgr24ToIndex)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index8_to_xrgb, Kernel::Index8ToXrgb)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index8_to_index, Kernel::Index8ToIndex)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index4_to_xrgb, Kernel::Index4ToXrgb)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index4_to_index, Kernel::Index4ToIndex)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, rop_row_srcinvert, Kernel::RopRow)->Apply(paths);
BENCHMARK(BM_NearestColors)->Apply(paths);

}  // namespace
