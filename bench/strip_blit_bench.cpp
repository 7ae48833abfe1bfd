// Transition-like frames drawn on a 1920 × 1080 window surface as the headless host keeps
// it: a wipe's 16-pixel strip, a dissolve's eight 64 × 64 blocks, and the whole picture.
// Each reports the bytes the platform counted the blits writing against the area the frame
// covers, and the area the surface's changes name; a frame that copies more than it covers
// fails.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <vector>

#include "win16/display.h"
#include "win16/presentation.h"
#include "window_screen.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrip = 16;
constexpr int kBlock = 64;
constexpr int kBlocksPerFrame = 8;

enum class Frame { Strip, Blocks, Whole };

// A window surface with its DC, and a picture in a memory DC to copy from.
class Screen {
public:
    explicit Screen(win16::display::Depth depth) : screen_(kWidth, kHeight, depth), dc_(screen_.dc()) {
        picture_ = CreateCompatibleDC(dc_);
        bitmap_ = CreateCompatibleBitmap(dc_, kWidth, kHeight);
        old_ = SelectObject(picture_, bitmap_);
        PatBlt(picture_, 0, 0, kWidth, kHeight, WHITENESS);
    }
    ~Screen() {
        SelectObject(picture_, old_);
        DeleteDC(picture_);
        DeleteObject(bitmap_);
    }

    // Copies frame `n` of the kind asked; returns the area it covers, in pixels.
    std::int64_t draw(Frame frame, int n) {
        switch (frame) {
            case Frame::Strip: {
                const int x = (n * kStrip) % kWidth;
                BitBlt(dc_, x, 0, kStrip, kHeight, picture_, x, 0, SRCCOPY);
                return std::int64_t{kStrip} * kHeight;
            }
            case Frame::Blocks: {
                // A dissolve's order: blocks spread over the screen, none twice in a frame.
                constexpr int columns = kWidth / kBlock;
                constexpr int rows = kHeight / kBlock;
                for (int i = 0; i < kBlocksPerFrame; ++i) {
                    const int cell = ((n * kBlocksPerFrame + i) * 197) % (columns * rows);
                    const int x = (cell % columns) * kBlock;
                    const int y = (cell / columns) * kBlock;
                    BitBlt(dc_, x, y, kBlock, kBlock, picture_, x, y, SRCCOPY);
                }
                return std::int64_t{kBlocksPerFrame} * kBlock * kBlock;
            }
            case Frame::Whole:
                BitBlt(dc_, 0, 0, kWidth, kHeight, picture_, 0, 0, SRCCOPY);
                return std::int64_t{kWidth} * kHeight;
        }
        return 0;
    }

    // The area the surface's changes name since they were last taken.
    std::int64_t take_changed_area() { return screen_.take_changed_area(); }

private:
    bench::WindowScreen screen_;
    HDC dc_;
    HDC picture_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

void BM_Frame(benchmark::State& state, Frame frame) {
    const auto depth = static_cast<win16::display::Depth>(state.range(0));
    const int bytes_per_pixel = depth == win16::display::Depth::TrueColor ? 4 : 1;
    Screen screen(depth);
    screen.take_changed_area();
    std::int64_t covered = 0;
    std::int64_t changed = 0;
    int n = 0;
    win16::gdi::reset_surface_bytes_blitted();
    for (auto _ : state) {
        covered += screen.draw(frame, n++);
        // A host takes the changes once a frame.
        state.PauseTiming();
        changed += screen.take_changed_area();
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    const auto counted = static_cast<double>(win16::gdi::surface_bytes_blitted());
    const double covered_bytes = static_cast<double>(covered) * bytes_per_pixel;
    state.counters["bytes_counted"] = counted / frames;
    state.counters["bytes_covered"] = covered_bytes / frames;
    state.counters["changed_px"] = static_cast<double>(changed) / frames;
    state.counters["covered_px"] = static_cast<double>(covered) / frames;
    if (counted > covered_bytes) state.SkipWithError("a frame copied more bytes than it covers");
}

void depths(benchmark::internal::Benchmark* b) {
    b->ArgName("depth")
        ->Arg(static_cast<int>(win16::display::Depth::TrueColor))
        ->Arg(static_cast<int>(win16::display::Depth::Colors256));
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Frame, strip16, Frame::Strip)->Apply(depths);
BENCHMARK_CAPTURE(BM_Frame, blocks64x8, Frame::Blocks)->Apply(depths);
BENCHMARK_CAPTURE(BM_Frame, whole, Frame::Whole)->Apply(depths);

}  // namespace
