// Each of GDI's pixel loops on each processor path (forced in turn), through the call that
// runs it over a 1620 × 1080 photo: what the run-time choice of path buys, loop by loop.
// A conversion is CreateDIBitmap and DeleteObject, as the program converts a photo; the
// bitmap's block comes back from GDI's pool each time, so no page is mapped anew.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "photo_dib.h"
#include "photo_screen.h"
#include "win16/display.h"

namespace {

using bench::PhotoDib;
using bench::PhotoScreen;
using win16::display::Depth;
using win16::gdi::SimdPath;

// One loop: the display it runs on and the DIB it converts (0 bits: a blit, not a DIB).
struct Loop {
    Depth depth;
    int dib_bits;
    int dib_colors;
};

constexpr Loop kBgr24ToXrgb{Depth::TrueColor, 24, 0};
constexpr Loop kBgr24ToIndex{Depth::Colors256, 24, 0};
constexpr Loop kIndex8ToXrgb{Depth::TrueColor, 8, 236};
constexpr Loop kIndex8ToIndex{Depth::Colors256, 8, 236};
constexpr Loop kIndex4ToXrgb{Depth::TrueColor, 4, 16};
constexpr Loop kIndex4ToIndex{Depth::Colors256, 4, 16};
constexpr Loop kRopRow{Depth::TrueColor, 0, 0};

// Forces the benchmark's path for its run; the widest again afterwards.
class ForcedPath {
public:
    explicit ForcedPath(benchmark::State& state)
        : held_(win16::gdi::use_simd_path(static_cast<SimdPath>(state.range(0)))) {
        if (!held_) state.SkipWithError("the processor lacks this path");
    }
    ~ForcedPath() { win16::gdi::use_simd_path(win16::gdi::best_simd_path()); }
    ForcedPath(const ForcedPath&) = delete;
    ForcedPath& operator=(const ForcedPath&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

void BM_Kernel(benchmark::State& state, Loop loop) {
    const ForcedPath path(state);
    if (!path.held()) return;
    const PhotoScreen screen(loop.depth);
    if (loop.dib_bits == 0) {
        // SRCINVERT reads source and destination: the raster-operation row at its busiest.
        for (auto _ : state) {
            BitBlt(screen.dc(), PhotoScreen::kX, PhotoScreen::kY, PhotoScreen::kPhotoWidth, PhotoScreen::kPhotoHeight,
                   screen.picture_dc(), 0, 0, SRCINVERT);
            benchmark::ClobberMemory();
        }
        return;
    }
    const PhotoDib photo(PhotoScreen::kPhotoWidth, PhotoScreen::kPhotoHeight, loop.dib_bits, loop.dib_colors);
    for (auto _ : state) {
        const HBITMAP bitmap = photo.convert(screen.dc());
        benchmark::DoNotOptimize(bitmap);
        DeleteObject(bitmap);
    }
}

// A 236-colour palette of random colours, a new one each time.
HPALETTE random_palette(std::mt19937& random) {
    constexpr int kColors = 236;
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * kColors);
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kColors;
    auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
    for (int i = 0; i < kColors; ++i) {
        entries[i] = PALETTEENTRY{static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                                  0};
    }
    return CreatePalette(logical);
}

// The table of nearest palette colours a true-colour DIB is matched through on a 256-colour
// display: made once for each palette, at its first conversion (here of a single pixel).
void BM_NearestColors(benchmark::State& state) {
    const ForcedPath path(state);
    if (!path.held()) return;
    const PhotoScreen screen(Depth::Colors256);
    const PhotoDib pixel(1, 1, 24);
    std::mt19937 random(236);
    for (auto _ : state) {
        const HPALETTE palette = random_palette(random);
        const HPALETTE held = SelectPalette(screen.dc(), palette, FALSE);
        RealizePalette(screen.dc());
        const HBITMAP bitmap = pixel.convert(screen.dc());
        benchmark::DoNotOptimize(bitmap);
        DeleteObject(bitmap);
        SelectPalette(screen.dc(), held, FALSE);
        DeleteObject(palette);
    }
}

void paths(benchmark::internal::Benchmark* b) {
    b->ArgName("path")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Kernel, bgr24_to_xrgb, kBgr24ToXrgb)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, bgr24_to_index, kBgr24ToIndex)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index8_to_xrgb, kIndex8ToXrgb)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index8_to_index, kIndex8ToIndex)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index4_to_xrgb, kIndex4ToXrgb)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, index4_to_index, kIndex4ToIndex)->Apply(paths);
BENCHMARK_CAPTURE(BM_Kernel, rop_row_srcinvert, kRopRow)->Apply(paths);
BENCHMARK(BM_NearestColors)->Apply(paths);

}  // namespace
