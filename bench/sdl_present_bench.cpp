// Presenting one transition-like frame on the SDL host: a 1920 × 1080 full-screen window on
// the X display in $DISPLAY (Xvfb for a repeatable figure), after a wipe's 16-pixel strip, a
// dissolve's eight 64 × 64 blocks, or the whole picture was drawn. Only the sync that
// converts and uploads the frame is timed; drawing it is not. Without DISPLAY it says so and
// runs nothing.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/sdl/native_windows.h"
#include "win16/display.h"
#include "win16/inspect.h"

namespace {

using win16::display::Depth;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrip = 16;
constexpr int kBlock = 64;
constexpr int kBlocksPerFrame = 8;

enum class Frame { Nothing, Strip, Blocks, Whole };

// A full-screen window of ours shown through the SDL host's native windows, and a picture
// in a memory DC to copy frames from.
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
        PatBlt(picture_, 0, 0, kWidth, kHeight, WHITENESS);
        windows_ = std::make_unique<win16::sdl::NativeWindows>(kWidth, kHeight, nullptr);
        windows_->sync();
    }
    ~Presenter() {
        SelectObject(picture_, old_);
        DeleteDC(picture_);
        DeleteObject(bitmap_);
        ReleaseDC(hwnd_, dc_);
        windows_.reset();
        win16::user::reset_window_manager();
    }

    void draw(Frame frame, int n) {
        switch (frame) {
            case Frame::Nothing: break;
            case Frame::Strip: {
                const int x = (n * kStrip) % kWidth;
                BitBlt(dc_, x, 0, kStrip, kHeight, picture_, x, 0, SRCCOPY);
                break;
            }
            case Frame::Blocks: {
                constexpr int columns = kWidth / kBlock;
                constexpr int rows = kHeight / kBlock;
                for (int i = 0; i < kBlocksPerFrame; ++i) {
                    const int cell = ((n * kBlocksPerFrame + i) * 197) % (columns * rows);
                    BitBlt(dc_, (cell % columns) * kBlock, (cell / columns) * kBlock, kBlock, kBlock, picture_,
                           (cell % columns) * kBlock, (cell / columns) * kBlock, SRCCOPY);
                }
                break;
            }
            case Frame::Whole: BitBlt(dc_, 0, 0, kWidth, kHeight, picture_, 0, 0, SRCCOPY); break;
        }
    }

    win16::sdl::NativeWindows& windows() { return *windows_; }

private:
    HWND hwnd_;
    HDC dc_;
    HDC picture_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    std::unique_ptr<win16::sdl::NativeWindows> windows_;
};

void BM_Present(benchmark::State& state, Frame frame) {
    Presenter presenter(static_cast<Depth>(state.range(0)));
    const auto before = presenter.windows().painted();
    int n = 0;
    for (auto _ : state) {
        presenter.draw(frame, n++);
        const auto start = std::chrono::steady_clock::now();
        presenter.windows().sync();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const auto& after = presenter.windows().painted();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["uploaded_px"] = static_cast<double>(after.pixels - before.pixels) / frames;
    state.counters["rects"] = static_cast<double>(after.rects - before.rects) / frames;
    state.counters["whole"] = static_cast<double>(after.whole_uploads - before.whole_uploads) / frames;
}

void depths(benchmark::internal::Benchmark* b) {
    b->ArgName("depth")->Arg(static_cast<int>(Depth::TrueColor))->Arg(static_cast<int>(Depth::Colors256));
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Present, nothing, Frame::Nothing)->Apply(depths);
BENCHMARK_CAPTURE(BM_Present, strip16, Frame::Strip)->Apply(depths);
BENCHMARK_CAPTURE(BM_Present, blocks64x8, Frame::Blocks)->Apply(depths);
BENCHMARK_CAPTURE(BM_Present, whole, Frame::Whole)->Apply(depths);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::puts("SKIP: DISPLAY is not set; start an X server (Xvfb :N -screen 0 1920x1080x24) and set DISPLAY=:N");
        return 0;
    }
    // As the SDL host starts: plain window surfaces, no 3D renderer behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot open the display %s: %s\n", std::getenv("DISPLAY"), SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        benchmark::AddCustomContext("x_screen", std::to_string(mode.w) + "x" + std::to_string(mode.h));
        if (mode.w < kWidth || mode.h < kHeight) {
            std::fprintf(stderr, "note: the X screen is %dx%d, smaller than the %dx%d window\n", mode.w, mode.h, kWidth,
                         kHeight);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
