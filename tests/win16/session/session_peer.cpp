// Another program of a session, for the tests: it shows a main window and, above it, a
// second one, then answers commands on standard input ("state", "quit") while it serves
// the session's requests. Usage: session_peer NAME WINDOWS_DIR CLASS TITLE normal|minimized
#include <poll.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "win16/display.h"
#include "win16/host.h"
#include "win16/inspect.h"
#include "win16/runtime.h"
#include "win16/session.h"

namespace {

HWND main_window;

void report_state() {
    const auto windows = win16::inspect::top_level_windows();
    std::string top = windows.empty() ? "-" : windows.front().title;
    std::string active = "-";
    bool minimized = false;
    for (const auto& w : windows) {
        if (w.active) active = w.title;
        if (w.hwnd == main_window) minimized = w.minimized;
    }
    std::printf("state top=%s active=%s minimized=%d\n", top.c_str(), active.c_str(), minimized ? 1 : 0);
    std::fflush(stdout);
}

// Waits for a request of the session or a command, whichever comes first; requests are
// served by GetMessage as soon as this returns.
class PeerHost final : public win16::host::Host {
public:
    void wait(std::optional<DWORD>) override {
        if (!ready_) {
            // GetMessage has looked at the queue once: our windows are in the registry.
            ready_ = true;
            std::puts("ready");
            std::fflush(stdout);
        }
        pollfd fds[2] = {{win16::session::request_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0) return;
        if (fds[0].revents & POLLIN) return;
        if (fds[1].revents & (POLLIN | POLLHUP)) command();
    }
    void poll(win16::host::PollPoint) override {}
    void sleep(DWORD) override {}
    void present() override {}

private:
    void command() {
        char c = 0;
        ssize_t n = 0;
        while ((n = ::read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') line_ += c;
        if (n != 1 || line_ == "quit") {
            PostQuitMessage(0);
        } else if (line_ == "state") {
            report_state();
        }
        line_.clear();
    }

    bool ready_ = false;
    std::string line_;
};

HWND make_window(const char* class_name, const char* title, int x) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = class_name;
    RegisterClass(&wc);
    return CreateWindow(class_name, title, WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, x, 10, 200, 100, HWND{},
                        HMENU{}, HINSTANCE{}, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: session_peer NAME WINDOWS_DIR CLASS TITLE normal|minimized\n");
        return 2;
    }
    win16::display::configure(win16::display::Mode{640, 480, win16::display::Depth::TrueColor});
    win16::use_virtual_clock();
    PeerHost host;
    win16::host::install(&host);
    std::string error;
    if (!win16::session::join(argv[1], argv[2], &error)) {
        std::printf("error %s\n", error.c_str());
        return 3;
    }
    main_window = make_window(argv[3], argv[4], 10);
    ShowWindow(main_window, std::string(argv[5]) == "minimized" ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    ShowWindow(make_window("peer_other", "Other", 300), SW_SHOWNORMAL);

    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) DispatchMessage(&msg);
    win16::session::leave();
    win16::host::install(nullptr);
    return 0;
}
