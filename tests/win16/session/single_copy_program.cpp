// A program on the entry point that allows one copy of itself per session, as a screen
// saver does: a second start brings the first copy's main window to the top and ends with 7.
// The first copy shows its main window (minimised when the command line says "minimized")
// below a second window, and ends once its main window has been activated from outside, or
// with the Windows session, writing to WIN.INI as it ends.
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "win16/entry.h"
#include "win16/inspect.h"

namespace {

constexpr UINT kStarted = WM_USER + 1;
bool started = false;
bool settle = false;  // "settle": report the start a second later, once the host has long been idle

void say(const char* text) {
    std::puts(text);
    std::fflush(stdout);
}

LRESULT MAIN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kStarted:
            // The first look at the queue is behind us: the session knows our windows now.
            if (settle && SetTimer(hwnd, 1, 1000, nullptr)) return 0;
            started = true;
            say("started");
            return 0;
        case WM_TIMER:
            KillTimer(hwnd, 1);
            started = true;
            say("started");
            return 0;
        case WM_ACTIVATE:
            if (started && wParam != WA_INACTIVE) {
                const auto windows = win16::inspect::top_level_windows();
                std::printf("activated top=%s minimized=%d\n", windows.empty() ? "-" : windows.front().title.c_str(),
                            IsIconic(hwnd) ? 1 : 0);
                std::fflush(stdout);
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_ENDSESSION: DestroyWindow(hwnd); return 0;
        case WM_DESTROY:
            // As a screen saver ends: its settings go to WIN.INI, which takes a moment.
            WriteProfileString("Copy", "ENDED", "1");
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND create(const char* class_name, const char* title, WNDPROC proc, HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = class_name;
    if (!RegisterClass(&wc)) return HWND{};
    return CreateWindow(class_name, title, WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT,
                        200, 100, HWND{}, HMENU{}, instance, nullptr);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
    if (HWND running = FindWindow("copy_main", nullptr)) {
        say(BringWindowToTop(running) ? "raised the first copy" : "could not raise the first copy");
        return 7;
    }
    HWND main = create("copy_main", "Main", MAIN_PROC, instance);
    HWND other = create("copy_other", "Other", DefWindowProc, instance);
    if (!main || !other) return 1;
    settle = std::strstr(command_line, "settle") != nullptr;
    ShowWindow(main, std::strstr(command_line, "minimized") ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    ShowWindow(other, SW_SHOWNORMAL);
    PostMessage(main, kStarted, 0, 0);
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) DispatchMessage(&msg);
    return static_cast<int>(msg.wParam);
}

extern const ProgramImage win16_program_image = {
    "COPY", "single copy", "COPY.EXE", nullptr, 0, nullptr, 0, nullptr, WinMain,
};
