// The real program at rest on the SDL host under Xvfb, on the real clock: how often its
// threads wake and how much CPU they take, as the kernel counts them for the process.
//   watching: the main window up, nothing happening (the goal: about one wake-up a second
//             for the one-second timer, at most 0.05 % CPU)
//   blanked:  the pointer put on the top-right pixel, so that the program blanks at its next
//             tick, then left there; measured once the first photo is up, the selected photo
//             (display mode 2005), which stays (the goal: about one wake-up a second, at most
//             0.1 % CPU)
// Every blocking X round trip is a wake-up of its own in the kernel's count, so the figure
// is an upper bound on the program's own wake-ups.
//
//   sdl_idle_bench [--idle_seconds=60] [--mode=watching|blanked] [benchmark flags]
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "idle_run.h"
#include "program_process.h"
#include "x_session.h"

namespace {

int idle_seconds = 60;
std::string mode = "watching";

using bench::Child;
using bench::Scratch;
using bench::spawn;
using bench::wait_for_window;

struct Usage {
    double cpu_seconds = 0;
    long long switches = 0;
};

// CPU time and voluntary context switches of every thread of the process.
Usage usage_of(pid_t pid) {
    Usage usage;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long on_cpu_ns = 0;
        if (schedstat >> on_cpu_ns) usage.cpu_seconds += static_cast<double>(on_cpu_ns) / 1e9;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) usage.switches += std::atoll(line.c_str() + 24);
        }
    }
    return usage;
}

void BM_SdlIdle(benchmark::State& state) {
    const bench::XSession x;
    const Scratch scratch("vmr_sdl_idle_");
    if (x.error() || !scratch.ok()) {
        state.SkipWithError(x.error() ? x.error() : "no scratch directory");
        return;
    }
    Display* display = x.display();
    const std::string& display_name = x.name();
    // The selected photo, so that nothing is cycled: a still photo, as a person leaves it.
    if (mode == "blanked") std::ofstream(scratch.windows() / "WIN.INI") << "[Vistamere]\r\nDISPLAY=2005\r\n";
    Child program(
        spawn({VMR_EXECUTABLE, "--host=sdl", "--windows-dir=" + scratch.windows().string()},
              {"DISPLAY=" + display_name, "SDL_VIDEODRIVER=x11", "XDG_RUNTIME_DIR=" + scratch.runtime().string()}));

    bool ready = wait_for_window(display, "Vistamere", std::chrono::seconds(30)) != 0;
    if (ready && mode == "blanked") {
        // The blank-now corner: the program blanks at its next tick, the pointer at rest.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0,
                     DisplayWidth(display, DefaultScreen(display)) - 1, 0);
        XSync(display, False);
        ready = wait_for_window(display, "", std::chrono::seconds(30)) != 0;
        if (!ready) state.SkipWithError("the program did not blank with the pointer on the top-right pixel");
    } else if (!ready) {
        state.SkipWithError("the program's main window did not appear");
    }
    Usage used;
    if (ready) {
        // Start-up (or the first photo's transition) is over before the count begins.
        std::this_thread::sleep_for(std::chrono::seconds(mode == "blanked" ? 10 : 3));
        for (auto _ : state) {
            const Usage before = usage_of(program.pid());
            std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
            const Usage after = usage_of(program.pid());
            used.cpu_seconds = after.cpu_seconds - before.cpu_seconds;
            used.switches = after.switches - before.switches;
        }
        bench::report_rest(state, idle_seconds, used.switches, used.cpu_seconds);
    } else {
        for (auto _ : state) {
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Our own flags go before the library sees the rest.
    std::vector<char*> rest;
    for (char* flag : bench::take_idle_seconds(argc, argv, &idle_seconds)) {
        if (std::strncmp(flag, "--mode=", 7) == 0) {
            mode = flag + 7;
        } else {
            rest.push_back(flag);
        }
    }
    if (mode != "watching" && mode != "blanked") {
        std::fprintf(stderr, "sdl_idle_bench: --mode must be watching or blanked, not '%s'\n", mode.c_str());
        return 2;
    }
    return bench::run_once("BM_SdlIdle/" + mode, BM_SdlIdle, rest);
}
