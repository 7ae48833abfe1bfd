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
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int idle_seconds = 60;
std::string mode = "watching";

using Clock = std::chrono::steady_clock;

// A child process, ended (and waited for) when this goes.
class Child {
public:
    Child() = default;
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    Child& operator=(Child&& other) noexcept {
        std::swap(pid_, other.pid_);
        return *this;
    }
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Starts `argv` with `environment` added, its output thrown away.
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    const pid_t pid = ::fork();
    if (pid != 0) return Child(pid);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Xvfb on a display number it picks itself; the number, or nullopt.
std::optional<int> start_xvfb(Child* server) {
    int ready[2];
    if (::pipe(ready) != 0) return std::nullopt;
    *server = spawn(
        {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24", "-noreset", "-nolisten", "tcp"},
        {});
    ::close(ready[1]);
    std::string number;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (number.empty()) return std::nullopt;
    return std::atoi(number.c_str());
}

// Any viewable window whose name is `name`, or, with an empty name, one that covers the
// whole screen.
bool find_window(Display* display, Window under, const std::string& name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (name.empty()) {
            found = attributes.width >= DisplayWidth(display, DefaultScreen(display)) &&
                    attributes.height >= DisplayHeight(display, DefaultScreen(display));
            continue;
        }
        char* window_name = nullptr;
        if (XFetchName(display, children[i], &window_name) && window_name) {
            found = name == window_name;
            XFree(window_name);
        }
        found = found || find_window(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

bool wait_for_window(Display* display, const std::string& name, std::chrono::seconds patience) {
    const auto give_up = Clock::now() + patience;
    while (Clock::now() < give_up) {
        if (find_window(display, DefaultRootWindow(display), name)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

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
    Child server;
    const auto number = start_xvfb(&server);
    if (!number) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const std::string display_name = ":" + std::to_string(*number);
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) {
        state.SkipWithError("the X server does not answer");
        return;
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vmr_sdl_idle_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "windows");
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    // The selected photo, so that nothing is cycled: a still photo, as a person leaves it.
    if (mode == "blanked") std::ofstream(dir / "windows" / "WIN.INI") << "[Vistamere]\r\nDISPLAY=2005\r\n";
    Child program = spawn(
        {VMR_EXECUTABLE, "--host=sdl", "--windows-dir=" + (dir / "windows").string()},
        {"DISPLAY=" + display_name, "SDL_VIDEODRIVER=x11", "XDG_RUNTIME_DIR=" + (dir / "runtime").string()});

    bool ready = wait_for_window(display, "Vistamere", std::chrono::seconds(30));
    if (ready && mode == "blanked") {
        // The blank-now corner: the program blanks at its next tick, the pointer at rest.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0,
                     DisplayWidth(display, DefaultScreen(display)) - 1, 0);
        XSync(display, False);
        ready = wait_for_window(display, "", std::chrono::seconds(30));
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
        state.counters["seconds"] = idle_seconds;
        state.counters["wakeups"] = static_cast<double>(used.switches);
        state.counters["wakeups_per_s"] = static_cast<double>(used.switches) / idle_seconds;
        state.counters["cpu_ms"] = used.cpu_seconds * 1000.0;
        state.counters["cpu_percent"] = used.cpu_seconds / idle_seconds * 100.0;
    } else {
        for (auto _ : state) {
        }
    }
    XCloseDisplay(display);
    program = Child();
    server = Child();
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    // Our own flags go before the library sees the rest.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0) {
            idle_seconds = std::max(1, std::atoi(argv[i] + 15));
        } else if (std::strncmp(argv[i], "--mode=", 7) == 0) {
            mode = argv[i] + 7;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (mode != "watching" && mode != "blanked") {
        std::fprintf(stderr, "sdl_idle_bench: --mode must be watching or blanked, not '%s'\n", mode.c_str());
        return 2;
    }
    int rest_count = static_cast<int>(rest.size());
    benchmark::RegisterBenchmark(("BM_SdlIdle/" + mode).c_str(), BM_SdlIdle)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&rest_count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
