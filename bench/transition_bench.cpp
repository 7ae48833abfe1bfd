// DRAVELT's effects at 1920 x 1080 on a headless true-colour display, with the rows of the
// program's effect table: the time the library takes to draw one frame (goal: 3 ms at most,
// reported as the mean and the slowest frame of the run), the transition's length in host
// time, and how long finishing in one step takes when input stops it after its first frame.
// The host's pauses move a virtual clock, so a run takes only the drawing's time. Each frame's
// bytes, as the platform counts what blits write into the window's surface, are set against
// the area GDI reports changed by that frame and against the whole screen.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "dravelt.h"
#include "effects.h"
#include "win16/display.h"
#include "win16/host.h"
#include "win16/inspect.h"
#include "win16/presentation.h"
#include "win16/runtime.h"
#include "win16/window_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Row {
    WORD effect, field2, field3, field4;
};
constexpr Row kRows[] = {{7, 2, 0, 10}, {8, 2, 0, 10}, {9, 24, 0, 50}, {10, 24, 0, 50}, {1, 2, 0, 5},
                         {2, 2, 0, 5},  {3, 4, 0, 10}, {4, 4, 0, 10},  {5, 2, 0, 10},   {11, 4, 0, 10}};

// Times each frame from the end of the pause before it to its present; with `stop_after`
// set, queues a key press at that poll and times the finish up to its present.
class BenchHost final : public win16::host::Host {
public:
    void wait(std::optional<DWORD>) override {}
    void poll(win16::host::PollPoint) override {
        ++polls;
        if (polls == stop_after) {
            win16::host::InputEvent key;
            key.kind = win16::host::InputKind::KeyDown;
            key.vk = 'A';
            win16::user::inject_input(key);
            finishing = true;
        }
        mark = Clock::now();
    }
    void sleep(DWORD ms) override {
        win16::advance_virtual_clock(ms);
        mark = Clock::now();
    }
    void present() override {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - mark).count();
        (finishing ? finish_ms : frame_ms).push_back(ms);
        note_frame_bytes();
    }

    // The bytes blitted since the last frame, and the pixels the surface says changed.
    void note_frame_bytes() {
        const std::uint64_t bytes = win16::gdi::surface_bytes_blitted();
        win16::gdi::reset_surface_bytes_blitted();
        const auto changes = win16::gdi::take_surface_changes(surface);
        std::uint64_t changed = 0;
        if (changes.whole) {
            changed = static_cast<std::uint64_t>(kWidth) * kHeight;
        } else {
            for (const auto& r : changes.rects) {
                changed += static_cast<std::uint64_t>(r.right - r.left) * static_cast<std::uint64_t>(r.bottom - r.top);
            }
        }
        frame_bytes.push_back(static_cast<double>(bytes));
        changed_bytes.push_back(static_cast<double>(changed * 4));
    }

    int polls = 0;
    int stop_after = 0;
    bool finishing = false;
    Clock::time_point mark;
    std::vector<double> frame_ms;
    std::vector<double> finish_ms;
    const win16::gdi::Surface* surface = nullptr;
    std::vector<double> frame_bytes;
    std::vector<double> changed_bytes;
};

LRESULT CALLBACK SCREEN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The full-screen window and a photo-sized picture that differs from pixel to pixel.
struct Screen {
    Screen() {
        win16::display::configure({kWidth, kHeight, win16::display::Depth::TrueColor});
        win16::use_virtual_clock();
        win16::user::reset_window_manager();
        WNDCLASS wc{};
        wc.lpfnWndProc = SCREEN_PROC;
        wc.lpszClassName = "bench_screen";
        RegisterClass(&wc);
        window = CreateWindow("bench_screen", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND{}, HMENU{},
                              HINSTANCE{}, nullptr);
        SetFocus(window);
        dc = GetDC(window);
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(kWidth) * kHeight * 3);
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biCompression = BI_RGB;
        const HGLOBAL info_block = GlobalAlloc(GMEM_FIXED, sizeof header);
        const HGLOBAL bits_block = GlobalAlloc(GMEM_FIXED, static_cast<DWORD>(bits.size()));
        auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(info_block));
        *info = header;
        auto* pixels = static_cast<std::uint8_t*>(GlobalLock(bits_block));
        std::copy(bits.begin(), bits.end(), pixels);
        picture = CreateDIBitmap(dc, info, CBM_INIT, pixels, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS);
        GlobalUnlock(bits_block);
        GlobalFree(bits_block);
        GlobalUnlock(info_block);
        GlobalFree(info_block);
        picture_dc = CreateCompatibleDC(dc);
        held = SelectObject(picture_dc, picture);
    }
    ~Screen() {
        SelectObject(picture_dc, held);
        DeleteObject(picture);
        DeleteDC(picture_dc);
        ReleaseDC(window, dc);
        win16::user::reset_window_manager();
    }

    // One transition of the row; the virtual milliseconds it took.
    DWORD transition(const Row& row) {
        // Each transition draws onto the screen the last one left, from black.
        PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS);
        win16::gdi::reset_surface_bytes_blitted();
        if (const auto* s = surface()) win16::gdi::take_surface_changes(s);
        const DWORD start = GetTickCount();
        dravelt_transition_blt(dc, 0, 0, kWidth, kHeight, picture_dc, 0, 0, SRCCOPY, row.effect, row.field2, row.field3,
                               row.field4, 0xFFFF, 0, 0, HGLOBAL{});
        MSG msg;
        while (PeekMessage(&msg, HWND{}, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        return GetTickCount() - start;
    }

    const win16::gdi::Surface* surface() const { return win16::user::window_surface(window); }

    HWND window;
    HDC dc;
    HBITMAP picture;
    HDC picture_dc;
    HGDIOBJ held;
};

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void BM_TransitionFrames(benchmark::State& state, Row row) {
    Screen screen;
    BenchHost host;
    host.surface = screen.surface();
    win16::host::install(&host);
    DWORD duration = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = host.frame_ms.size();
        duration = screen.transition(row);
        frames = host.frame_ms.size() - before;
    }
    state.counters["frame_ms_mean"] = mean(host.frame_ms);
    state.counters["frame_ms_max"] = *std::max_element(host.frame_ms.begin(), host.frame_ms.end());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["duration_ms"] = duration;
    // Bytes a frame copies, at most and on average, and the most any frame copied beyond
    // what it changed (1 = exactly what it changed; the whole screen is 8,294,400 bytes).
    double worst = 0;
    for (std::size_t i = 0; i < host.frame_bytes.size(); ++i) {
        if (host.changed_bytes[i] > 0) worst = std::max(worst, host.frame_bytes[i] / host.changed_bytes[i]);
    }
    state.counters["frame_bytes_max"] = *std::max_element(host.frame_bytes.begin(), host.frame_bytes.end());
    state.counters["frame_bytes_mean"] = mean(host.frame_bytes);
    state.counters["bytes_per_changed_max"] = worst;
    win16::host::install(nullptr);
}

void BM_TransitionStoppedAfterFirstFrame(benchmark::State& state, Row row) {
    Screen screen;
    BenchHost host;
    win16::host::install(&host);
    for (auto _ : state) {
        host.polls = 0;
        host.stop_after = 1;
        host.finishing = false;
        screen.transition(row);
    }
    state.counters["finish_ms_mean"] = mean(host.finish_ms);
    state.counters["finish_ms_max"] = *std::max_element(host.finish_ms.begin(), host.finish_ms.end());
    win16::host::install(nullptr);
}

const bool registered = [] {
    for (const Row& row : kRows) {
        std::string name = std::to_string(row.effect) + "_" + dravelt::effect_name(row.effect);
        std::replace(name.begin(), name.end(), ' ', '_');
        benchmark::RegisterBenchmark(("BM_TransitionFrames/" + name).c_str(), BM_TransitionFrames, row)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("BM_TransitionStoppedAfterFirstFrame/" + name).c_str(),
                                     BM_TransitionStoppedAfterFirstFrame, row)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

}  // namespace
