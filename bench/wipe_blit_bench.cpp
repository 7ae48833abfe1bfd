// The blits of one DRAVELT wipe on the program's path: a 1620 × 1080 photo centred on the
// 1920 × 1080 true-colour window, brought in by the library's own effects and painter with
// the program's rows for the four wipes, frame by frame at the library's 60 frames a second,
// the host taking the changes after each frame (untimed). Set against a memcpy of the bytes
// the blits copy, in one run and the same cache state; the goal is 1.1 ×. Each run also
// checks that the blits copied the photo's bytes exactly once and that the changes named
// exactly the photo's area.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "effects.h"
#include "frames.h"
#include "paired_timing.h"
#include "photo_screen.h"

namespace {

using bench::CacheState;
using bench::PhotoScreen;

struct WipeRow {
    WORD effect, grain, speed;
};

// Rows 4 to 7 of the program's effect table.
constexpr WipeRow kWipes[] = {{1, 2, 5}, {2, 2, 5}, {3, 4, 10}, {4, 4, 10}};

struct Totals {
    std::uint64_t bytes = 0;
    long long changed = 0;
    int frames = 0;
};

// One transition's frames as dravelt's frame loop cuts them, timing only the blits.
double wipe(const PhotoScreen& screen, const WipeRow& row, Totals& totals) {
    const dravelt::Area area{PhotoScreen::kPhotoWidth, PhotoScreen::kPhotoHeight};
    const auto effect = dravelt::make_effect(row.effect, area, dravelt::RowFields{row.grain, 0, row.speed});
    const dravelt::Transfer transfer{
        screen.dc(), PhotoScreen::kX, PhotoScreen::kY, area.width, area.height, screen.picture_dc(), 0, 0, SRCCOPY};
    dravelt::Painter painter(transfer);
    const DWORD duration = dravelt::duration_ms(row.speed);
    const std::uint32_t steps = effect->steps();
    std::uint32_t done = 0;
    double ms = 0;
    win16::gdi::reset_surface_bytes_blitted();
    screen.take_changed_area();
    for (DWORD frame = 1;; ++frame) {
        const DWORD elapsed = dravelt::frame_due_ms(frame);
        const std::uint32_t reached = elapsed >= duration
                                          ? steps
                                          : static_cast<std::uint32_t>((std::uint64_t{steps} * elapsed + duration - 1) /
                                                                       duration);
        ms += bench::time_ms([&] {
            effect->pieces(done, reached, painter);
            painter.flush();
        });
        done = reached;
        totals.changed += screen.take_changed_area();
        ++totals.frames;
        if (elapsed >= duration) break;
    }
    totals.bytes += win16::gdi::surface_bytes_blitted();
    return ms;
}

void BM_WipeBlits(benchmark::State& state, WipeRow row) {
    const CacheState cache = state.range(0) ? CacheState::Cold : CacheState::Warm;
    const PhotoScreen screen(win16::display::Depth::TrueColor);
    constexpr std::size_t kBytes = std::size_t{PhotoScreen::kPhotoWidth} * PhotoScreen::kPhotoHeight * 4;
    std::vector<std::uint8_t> from(kBytes, 7);
    std::vector<std::uint8_t> to(kBytes);
    Totals totals;
    int runs = 0;
    bench::Side blits;
    blits.work = [&] {
        ++runs;
        return wipe(screen, row, totals);
    };
    bench::Side copy;
    copy.work = [&] {
        return bench::time_ms([&] {
            std::memcpy(to.data(), from.data(), kBytes);
            benchmark::ClobberMemory();
        });
    };
    for (auto _ : state) {
        bench::report(state, bench::time_pairs(21, cache, blits, copy), "blits", "memcpy", 1.1);
    }
    state.counters["frames"] = totals.frames / runs;
    const auto photo_area = static_cast<long long>(PhotoScreen::kPhotoWidth) * PhotoScreen::kPhotoHeight;
    if (totals.bytes != kBytes * static_cast<std::uint64_t>(runs)) state.SkipWithError("blits copied other bytes");
    if (totals.changed != photo_area * runs) state.SkipWithError("the changes named another area");
}

const bool registered = [] {
    for (const WipeRow& row : kWipes) {
        std::string name = std::string("BM_WipeBlits/") + dravelt::effect_name(row.effect);
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        benchmark::RegisterBenchmark(name.c_str(), BM_WipeBlits, row)
            ->ArgName("cold")
            ->Arg(0)
            ->Arg(1)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
