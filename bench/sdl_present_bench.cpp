// Presenting one transition-like frame on the SDL host: a full-screen window on the X
// display in $DISPLAY (Xvfb 1920 × 1080 for a repeatable figure), after a wipe's 16-pixel
// strip, a dissolve's eight 64 × 64 blocks, or the whole picture was drawn. Only the present
// that converts and uploads the frame is timed; drawing it is not. Without DISPLAY it says
// so and runs nothing.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "win16/display.h"
#include "win16/host.h"
#include "win16/inspect.h"
#include "win16/sdl_host_entry.h"

namespace {

using win16::display::Depth;

// The screen, as the host found it.
int kWidth = 1920;
// Both sizes are placeholders until main overwrites them from screen_size(), before a Presenter
// uses them for its window, bitmap and blits.
int kHeight = 1080;
constexpr int kStrip = 16;
constexpr int kBlock = 64;
constexpr int kBlocksPerFrame = 8;

enum class Frame { Nothing, Strip, Blocks, Whole };

// Set once in main before the benchmarks run. host only borrows the object that main's unique_ptr
// owns.
const win16::sdl::HostEntry* sdl_host = nullptr;
win16::host::Host* host = nullptr;

// A full-screen window of ours shown through the SDL host, and a picture in a memory DC to
// copy frames from.
class Presenter {
public:
    explicit Presenter(Depth depth) {
        win16::user::reset_window_manager();
        win16::display::configure(win16::display::Mode{kWidth, kHeight, depth});
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "bench";
        RegisterClass(&wc);
        hwnd_ = CreateWindow("bench", "", WS_POPUP, 0, 0, kWidth, kHeight, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        dc_ = GetDC(hwnd_);
        picture_ = CreateCompatibleDC(dc_);
        bitmap_ = CreateCompatibleBitmap(dc_, kWidth, kHeight);
        old_ = SelectObject(picture_, bitmap_);
        // The picture is plain white, so drawing again over an area already covered leaves its
        // pixel values as they were.
        PatBlt(picture_, 0, 0, kWidth, kHeight, WHITENESS);
        // Presenting the new window here keeps its first showing out of the timed loop and out of
        // the counters, which BM_Present reads only after construction.
        host->present();
    }
    ~Presenter() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(picture_, old_);
        DeleteDC(picture_);
        DeleteObject(bitmap_);
        ReleaseDC(hwnd_, dc_);
        win16::user::reset_window_manager();
        host->present();
    }

    void draw(Frame frame, int n) {
        switch (frame) {
            case Frame::Nothing: break;
            case Frame::Strip: {
                // Steps one strip to the right per frame and wraps: at width 1920, frame 119 draws
                // at x = 1904 and frame 120 at 0 again.
                const int x = (n * kStrip) % kWidth;
                BitBlt(dc_, x, 0, kStrip, kHeight, picture_, x, 0, SRCCOPY);
                break;
            }
            case Frame::Blocks: {
                // Whole blocks only: 1920 × 1080 gives 30 columns and 16 rows, so the bottom 56
                // lines are never drawn in this case.
                const int columns = kWidth / kBlock;
                const int rows = kHeight / kBlock;
                for (int i = 0; i < kBlocksPerFrame; ++i) {
                    // 197 shares no factor with the 480 cells of a 1920 × 1080 screen, so no cell
                    // repeats until all are visited, after 60 frames. The second block of frame 0
                    // is cell 197: column 17, row 6, at (1088, 384).
                    const int cell = ((n * kBlocksPerFrame + i) * 197) % (columns * rows);
                    BitBlt(dc_, (cell % columns) * kBlock, (cell / columns) * kBlock, kBlock, kBlock, picture_,
                           (cell % columns) * kBlock, (cell / columns) * kBlock, SRCCOPY);
                }
                break;
            }
            case Frame::Whole: BitBlt(dc_, 0, 0, kWidth, kHeight, picture_, 0, 0, SRCCOPY); break;
        }
    }

private:
    HWND hwnd_;
    HDC dc_;
    HDC picture_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

void BM_Present(benchmark::State& state, Frame frame) {
    Presenter presenter(static_cast<Depth>(state.range(0)));
    // The counters run on across benchmarks, so only the difference between two readings belongs
    // to this run.
    const win16::sdl::PaintCounters before = sdl_host->paint_counters();
    int n = 0;
    for (auto _ : state) {
        presenter.draw(frame, n++);
        const auto start = std::chrono::steady_clock::now();
        host->present();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const win16::sdl::PaintCounters after = sdl_host->paint_counters();
    const auto frames = static_cast<double>(state.iterations());
    // Averages per frame, to set against the area drawn: 17,280 pixels for a strip, 32,768 for the
    // blocks and 2,073,600 for the whole picture at 1920 × 1080.
    state.counters["uploaded_px"] = static_cast<double>(after.pixels - before.pixels) / frames;
    state.counters["rects"] = static_cast<double>(after.rects - before.rects) / frames;
    state.counters["whole"] = static_cast<double>(after.whole_uploads - before.whole_uploads) / frames;
}

void depths(benchmark::internal::Benchmark* b) {
    b->ArgName("depth")->Arg(static_cast<int>(Depth::TrueColor))->Arg(static_cast<int>(Depth::Colors256));
    // Without UseManualTime the library would ignore SetIterationTime and report its own clock,
    // drawing included.
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// With nothing drawn, this gives the cost of a present by itself, a baseline for the other three.
BENCHMARK_CAPTURE(BM_Present, nothing, Frame::Nothing)->Apply(depths);
BENCHMARK_CAPTURE(BM_Present, strip16, Frame::Strip)->Apply(depths);
BENCHMARK_CAPTURE(BM_Present, blocks64x8, Frame::Blocks)->Apply(depths);
BENCHMARK_CAPTURE(BM_Present, whole, Frame::Whole)->Apply(depths);

}  // namespace

int main(int argc, char** argv) {
    // A missing display exits with 0, so a script running this sees a skip, not a failure; a host
    // that cannot be created exits with 1.
    if (!std::getenv("DISPLAY")) {
        std::puts("SKIP: DISPLAY is not set; start an X server (Xvfb :N -screen 0 1920x1080x24) and set DISPLAY=:N");
        return 0;
    }
    sdl_host = win16_sdl_host_entry();
    std::string error;
    const std::unique_ptr<win16::host::Host> started = sdl_host->create_host("sdl_present_bench", &error);
    if (!started) {
        std::fprintf(stderr, "sdl_present_bench: %s\n", error.c_str());
        return 1;
    }
    host = started.get();
    win16::host::install(host);
    const win16::sdl::ScreenSize screen = sdl_host->screen_size();
    kWidth = screen.width;
    kHeight = screen.height;
    benchmark::AddCustomContext("x_screen", std::to_string(kWidth) + "x" + std::to_string(kHeight));
    if (kWidth != 1920 || kHeight != 1080) {
        std::fprintf(stderr, "note: the X screen is %dx%d; the figures are for 1920x1080\n", kWidth, kHeight);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Uninstalled before the return, because started destroys the host when main ends and the
    // installed pointer would outlive it.
    win16::host::install(nullptr);
    return 0;
}
