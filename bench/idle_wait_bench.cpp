// A watching program at rest: blocked in GetMessage with one 1000 ms timer, on the real
// clock. It should wake about once a second and use no measurable CPU in between.
//
//   idle_wait_bench [--idle_seconds=60] [benchmark flags]
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include <windows.h>

#include "idle_run.h"
#include "win16/display.h"
#include "win16/headless.h"
#include "win16/runtime.h"

namespace {

// Filled in by main from the command line before the benchmark runs, since a benchmark function is
// handed nothing but its State.
int idle_seconds = 60;
int timer_ticks = 0;

// The way out of the message loop: WM_ENDSESSION destroys the window, the WM_DESTROY that follows
// stops the timer and posts WM_QUIT, and on that GetMessage returns 0.
LRESULT WATCH_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: ++timer_ticks; return 0;
        case WM_ENDSESSION: DestroyWindow(hwnd); return 0;
        case WM_DESTROY:
            KillTimer(hwnd, 1);
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// User plus system time of the whole process so far, its threads taken together; the benchmark
// uses the difference between two calls.
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_IdleWaitRealClock(benchmark::State& state) {
    using namespace win16;
    std::string errors;
    // The script's wait is in milliseconds: 60 idle seconds become "wait 60000".
    const auto host = headless::HeadlessHost::create("wait " + std::to_string(idle_seconds * 1000) + "\n",
                                                     headless::ClockKind::Real, &errors);
    if (!host) {
        state.SkipWithError(errors.c_str());
        return;
    }
    display::configure(display::Mode{});
    use_real_clock();
    host::install(host.get());

    WNDCLASS wc{};
    wc.lpfnWndProc = WATCH_PROC;
    wc.lpszClassName = "idle_watch";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("idle_watch", "Idle", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL, HINSTANCE{},
                             nullptr);
    if (!hwnd || !SetTimer(hwnd, 1, 1000, nullptr)) {
        state.SkipWithError("no window or no timer");
        return;
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);

    double cpu = 0;
    for (auto _ : state) {
        // Taken once the window and its timer exist, so that the cost of creating them is not
        // charged to the time at rest.
        const double cpu_before = cpu_seconds();
        MSG msg;
        while (GetMessage(&msg, NULL, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        cpu = cpu_seconds() - cpu_before;
    }
    host::install(nullptr);

    // As an example, 60 waits and 6 ms of CPU over 60 seconds are reported as 1 wake-up per second
    // and 0.01 percent.
    bench::report_rest(state, idle_seconds, static_cast<long long>(host->counters().waits), cpu);
    state.counters["timer_ticks"] = timer_ticks;
}

}  // namespace

int main(int argc, char** argv) {
    // Our own flag goes before the library sees the rest.
    return bench::run_once("BM_IdleWaitRealClock", BM_IdleWaitRealClock,
                           bench::take_idle_seconds(argc, argv, &idle_seconds));
}
