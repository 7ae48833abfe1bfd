// Closing the program: the time from Close to the parent's waitpid returning, on both hosts.
//   headless:  the session script's `state` line is read (the script's next command is
//              `close`, SC_CLOSE from the main window's system menu), then the wait for the
//              process
//   sdl:       the program on an Xvfb of its own; the desktop's Close (WM_DELETE_WINDOW to the
//              main window, as a window manager sends it) is sent, then the wait
// each with the main window alone and with the help window open. The goal: under 100 ms each
// time; `max_ms` is the slowest of the iterations. The wait polls every 0.2 ms, which it adds
// at most.
//
//   close_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_process.h"
#include "x_session.h"

namespace {

using bench::end;
using bench::Scratch;
using bench::spawn;
using bench::wait_for_window;
using Clock = std::chrono::steady_clock;

// waitpid, given up on (and the child killed) after ten seconds; false then.
bool wait_for_end(pid_t pid, int* status) {
    const auto give_up = Clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid, status, WNOHANG) == 0) {
        if (Clock::now() > give_up) {
            end(pid);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// --- headless ------------------------------------------------------------------------

void BM_CloseHeadless(benchmark::State& state) {
    const bool help = state.range(0) != 0;
    const Scratch scratch("vmr-close-");
    if (!scratch.ok()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::filesystem::path script = scratch.root() / "close.txt";
    std::ofstream(script) << (help ? "key ALT+H\nkey I\n" : "") << "state\nclose\n";
    double slowest = 0;
    for (auto _ : state) {
        int out[2];
        if (::pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = spawn({VMR_PROGRAM, "--host=headless", "--windows-dir=" + scratch.windows().string(),
                                   "--script=" + script.string()},
                                  {"XDG_RUNTIME_DIR=" + scratch.runtime().string()}, out[1]);
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        const auto closing = Clock::now();
        int status = 0;
        const bool ended = wait_for_end(child, &status);
        const double ms = ms_since(closing);
        ::close(out[0]);
        if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.find("\"windows\"") == std::string::npos) {
            state.SkipWithError("the program did not report its state and end cleanly");
            return;
        }
        if (help &&
            line.find("\"class\":\"win16_help\",\"title\":\"Vistamere Help\",\"visible\":true") == std::string::npos) {
            state.SkipWithError("the help window was not open at Close");
            return;
        }
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["max_ms"] = slowest;
}

// --- SDL under Xvfb -------------------------------------------------------------------

constexpr std::chrono::seconds kPatience{30};

// The desktop's Close, as a window manager asks for it.
void send_delete_window(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool xdotool(const std::string& display_name, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t child = spawn(argv, {"DISPLAY=" + display_name});
    int status = 0;
    ::waitpid(child, &status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What is on the screen at Close.
// (While blanked the program ends on no Close: only the wake step ends a blanking period.)
enum class Scene { MainWindow = 0, HelpOpen = 1 };

// Help > Index from the keyboard (Alt alone reaches the menu bar), typed by xdotool.
bool set_scene(Display* display, const std::string& display_name, Scene scene) {
    switch (scene) {
        case Scene::MainWindow: return true;
        case Scene::HelpOpen:
            return xdotool(display_name, {"key", "alt"}) && xdotool(display_name, {"key", "h", "i"}) &&
                   wait_for_window(display, "Vistamere Help", kPatience) != 0;
    }
    return false;
}

void BM_CloseSdl(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const bench::XSession x;
    const Scratch scratch("vmr-close-");
    if (x.error() || !scratch.ok()) {
        state.SkipWithError(x.error() ? x.error() : "no scratch directory");
        return;
    }
    Display* display = x.display();
    const std::string& display_name = x.name();
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const pid_t program = spawn(
            {VMR_PROGRAM, "--host=sdl", "--windows-dir=" + scratch.windows().string()},
            {"DISPLAY=" + display_name, "SDL_VIDEODRIVER=x11", "XDG_RUNTIME_DIR=" + scratch.runtime().string()});
        const Window main = wait_for_window(display, "Vistamere", kPatience);
        // The start-up's painting is over before Close.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!main || !set_scene(display, display_name, scene)) {
            state.SkipWithError(main ? "the scene could not be set up (is xdotool installed?)"
                                     : "the program's main window did not appear");
            end(program);
            break;
        }
        state.ResumeTiming();
        const auto closing = Clock::now();
        send_delete_window(display, main);
        int status = 0;
        const bool ended = wait_for_end(program, &status);
        const double ms = ms_since(closing);
        if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not end cleanly on Close");
            break;
        }
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["max_ms"] = slowest;
}

BENCHMARK(BM_CloseHeadless)
    ->ArgName("help")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseSdl)->ArgName("help")->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
