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

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A scratch directory with a Windows directory and a runtime directory, removed at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "vmr-close-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        fs::create_directories(root_ / "windows");
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
    }
    ~Scratch() {
        std::error_code error;
        if (!root_.empty()) fs::remove_all(root_, error);
    }
    bool ok() const { return !root_.empty(); }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Runs `argv` with `environment` added; its standard output into `out` when given (else
// thrown away, as its standard error always is).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int out = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(out >= 0 ? out : null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

void end(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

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
    const Scratch scratch;
    if (!scratch.ok()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const fs::path script = scratch.root() / "close.txt";
    std::ofstream(script) << (help ? "key ALT+H\nkey I\n" : "") << "state\nclose\n";
    double slowest = 0;
    for (auto _ : state) {
        int out[2];
        if (::pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = spawn(
            {VMR_PROGRAM, "--host=headless", "--windows-dir=" + (scratch.root() / "windows").string(),
             "--script=" + script.string()},
            {"XDG_RUNTIME_DIR=" + (scratch.root() / "runtime").string()}, out[1]);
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

// The viewable window named `name` under `under`, or 0.
Window find_window(Display* display, Window under, const std::string& name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        char* window_name = nullptr;
        if (XFetchName(display, children[i], &window_name) && window_name) {
            if (name == window_name) found = children[i];
            XFree(window_name);
        }
        if (!found) found = find_window(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

Window wait_for_window(Display* display, const std::string& name) {
    const auto give_up = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < give_up) {
        if (const Window w = find_window(display, DefaultRootWindow(display), name)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Xvfb on a display number it picks itself; the number, or nullopt.
std::optional<int> start_xvfb(pid_t* server) {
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
                   wait_for_window(display, "Vistamere Help") != 0;
    }
    return false;
}

void BM_CloseSdl(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    pid_t server = -1;
    const auto number = start_xvfb(&server);
    if (!number) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const std::string display_name = ":" + std::to_string(*number);
    Display* display = XOpenDisplay(display_name.c_str());
    const Scratch scratch;
    if (!display || !scratch.ok()) {
        state.SkipWithError(display ? "no scratch directory" : "the X server does not answer");
        if (display) XCloseDisplay(display);
        end(server);
        return;
    }
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const pid_t program = spawn(
            {VMR_PROGRAM, "--host=sdl", "--windows-dir=" + (scratch.root() / "windows").string()},
            {"DISPLAY=" + display_name, "SDL_VIDEODRIVER=x11",
             "XDG_RUNTIME_DIR=" + (scratch.root() / "runtime").string()});
        const Window main = wait_for_window(display, "Vistamere");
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
    XCloseDisplay(display);
    end(server);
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
