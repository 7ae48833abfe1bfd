// BitBlt of a 1620 × 1080 photo from a memory DC onto the 1920 × 1080 window with each named
// raster operation, against SRCCOPY of the same area, in one run and the same cache state;
// the goal is 1.5 ×. DRAVELT passes its caller's operation to every piece it copies, and
// USER draws icons with SRCAND and SRCINVERT and carets with DSTINVERT.
#include <benchmark/benchmark.h>
#include <windows.h>

#include "paired_timing.h"
#include "photo_screen.h"

namespace {

using bench::CacheState;
using bench::PhotoScreen;

struct Operation {
    const char* name;
    DWORD rop;
};

constexpr Operation kOperations[] = {
    {"SRCINVERT", SRCINVERT}, {"SRCAND", SRCAND},         {"SRCPAINT", SRCPAINT},
    {"SRCERASE", SRCERASE},   {"NOTSRCCOPY", NOTSRCCOPY}, {"NOTSRCERASE", NOTSRCERASE},
    {"MERGECOPY", MERGECOPY}, {"MERGEPAINT", MERGEPAINT}, {"DSTINVERT", DSTINVERT},
    {"PATINVERT", PATINVERT}, {"PATCOPY", PATCOPY},       {"PATPAINT", PATPAINT},
    {"BLACKNESS", BLACKNESS}, {"WHITENESS", WHITENESS},   {"0xE20746 (DSPDxax)", 0x00E20746},
};

bench::Side blit(const PhotoScreen& screen, DWORD rop) {
    bench::Side side;
    side.work = [&screen, rop] {
        return bench::time_ms([&] {
            BitBlt(screen.dc(), PhotoScreen::kX, PhotoScreen::kY, PhotoScreen::kPhotoWidth, PhotoScreen::kPhotoHeight,
                   screen.picture_dc(), 0, 0, rop);
        });
    };
    return side;
}

void BM_RasterOperation(benchmark::State& state, Operation operation) {
    const auto depth = static_cast<win16::display::Depth>(state.range(0));
    const CacheState cache = state.range(1) ? CacheState::Cold : CacheState::Warm;
    const PhotoScreen screen(depth);
    for (auto _ : state) {
        bench::report(state, bench::time_pairs(21, cache, blit(screen, operation.rop), blit(screen, SRCCOPY)), "rop",
                      "srccopy", 1.5);
    }
}

const bool registered = [] {
    for (const Operation& operation : kOperations) {
        benchmark::RegisterBenchmark((std::string("BM_RasterOperation/") + operation.name).c_str(), BM_RasterOperation,
                                     operation)
            ->ArgNames({"depth", "cold"})
            ->Args({static_cast<int>(win16::display::Depth::TrueColor), 0})
            ->Args({static_cast<int>(win16::display::Depth::TrueColor), 1})
            ->Args({static_cast<int>(win16::display::Depth::Colors256), 0})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
