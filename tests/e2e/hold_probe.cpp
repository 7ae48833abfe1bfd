// A small Win16 program for the tests of the full-screen display on a real X desktop. It
// keeps a main window and a hidden full-screen pop-up, watches activity with the hook
// library every 200 ms, and carries out the commands a test appends to a file, one a line:
//   show          the full-screen window comes up (filled blue), the cursor hidden
//   show-decode   the same, filled orange, then a photo is expanded slowly (2 s at most)
//   hide          it goes again, the cursor shown
//   dialog        a system-modal dialog with an edit field opens over it
//   close-dialog  the dialog closes with what was typed into it
//   destroy       the full-screen window is destroyed (as at the end of a session)
//   dirty         the settings are to be written at the end
//   quit          the main window closes
// It prints a line for everything worth seeing: "screen W H" at start, "ready", "shown",
// "hidden", "dialog open", "dialog text ...", "fs key N", "fs move X Y", "fs button",
// "activity" (the hook saw input since the last tick), "cursor X Y" when it moved.
//   hold_probe [host options] -- command-file=PATH [tick-ms=N]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "probe_commands.h"
#include "win16/entry.h"
#include "win16/resources.h"

namespace {

using probe::say;

constexpr int kEditId = 101;
UINT tick_ms = 200;

FARPROC varnoke_install;
FARPROC varnoke_remove;
FARPROC varnoke_activity;
FARPROC image_expand_mem;

const ModuleImport kImports[] = {
    {"VARNOKE", 3, nullptr, &varnoke_install},
    {"VARNOKE", 4, nullptr, &varnoke_remove},
    {"VARNOKE", 5, nullptr, &varnoke_activity},
    {"SORNDEC", 0, "IMAGE_EXPAND_MEM", &image_expand_mem},
};

const DialogControlResource kLockControls[] = {
    {kEditId, "edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 4, 6, 100, 12, ""},
    {IDOK, "button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 108, 5, 30, 14, "&Ok"},
};
const DialogResource kDialogs[] = {
    {{"PROBE_LOCK", 0},
     WS_POPUP | WS_CAPTION | DS_SYSMODAL,
     40,
     40,
     144,
     26,
     "Probe Lock",
     nullptr,
     nullptr,
     nullptr,
     0,
     kLockControls},
};
const ResourceTable kResources = {{}, kDialogs, {}, {}};

using HookFn = WORD (*)();
using AbortFn = WORD (*)();
using ImageExpandFn = std::int16_t (*)(LPCSTR, HGLOBAL*, DWORD, void*, DWORD, AbortFn);

HINSTANCE instance;
HWND main_window;
HWND full_window;
HWND lock_dialog;
COLORREF full_color = RGB(0, 0, 255);
probe::CommandFile commands;
bool dirty = false;
POINT last_cursor{-1, -1};
DWORD decode_started = 0;
int decode_calls = 0;

// The decoder's abort callback, slowed down so that a test can act while it runs; keys
// typed meanwhile are taken as the screen saver's callback takes them.
WORD CALLBACK SLOW_PEEK() {
    ++decode_calls;
    MSG msg;
    while (PeekMessage(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD)) {
        if (msg.message == WM_KEYDOWN) say("decode key " + std::to_string(msg.wParam));
    }
    ::usleep(20 * 1000);
    return GetTickCount() - decode_started >= 2000 ? 1 : 0;
}

void show_full(COLORREF color) {
    full_color = color;
    ShowCursor(FALSE);
    ShowWindow(full_window, SW_SHOWNORMAL);
    UpdateWindow(full_window);
    say("shown");
}

void decode_slowly() {
    HGLOBAL dib{};
    std::vector<unsigned char> palette(1032);
    decode_started = GetTickCount();
    decode_calls = 0;
    const auto expand = reinterpret_cast<ImageExpandFn>(image_expand_mem);
    const std::int16_t result = expand("C:\\VMR\\VMR001.IMJ", &dib, 0, palette.data(), 0, SLOW_PEEK);
    if (result >= 0) GlobalFree(dib);
    say("decoded " + std::to_string(result) + " after " + std::to_string(decode_calls) + " calls");
}

BOOL CALLBACK PROBE_LOCK(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            lock_dialog = dialog;
            ShowCursor(TRUE);
            SetFocus(GetDlgItem(dialog, kEditId));
            say("dialog open");
            return FALSE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                char text[64] = {};
                GetDlgItemText(dialog, kEditId, text, sizeof text);
                say(std::string("dialog text ") + text);
                ShowCursor(FALSE);
                lock_dialog = HWND();
                EndDialog(dialog, wParam);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

void run_command(const std::string& command) {
    if (command == "show") {
        show_full(RGB(0, 0, 255));
    } else if (command == "show-decode") {
        show_full(RGB(255, 128, 0));
        decode_slowly();
    } else if (command == "hide") {
        ShowWindow(full_window, SW_HIDE);
        ShowCursor(TRUE);
        say("hidden");
    } else if (command == "dialog") {
        DialogBox(instance, "PROBE_LOCK", full_window, PROBE_LOCK);
        say("dialog closed");
    } else if (command == "close-dialog") {
        if (lock_dialog) SendMessage(lock_dialog, WM_COMMAND, IDOK, 0);
    } else if (command == "destroy") {
        DestroyWindow(full_window);
        ShowCursor(TRUE);
        say("destroyed");
    } else if (command == "dirty") {
        dirty = true;
    } else if (command == "quit") {
        DestroyWindow(main_window);
    }
}

void tick() {
    if (reinterpret_cast<HookFn>(varnoke_activity)() != 0) say("activity");
    POINT at;
    GetCursorPos(&at);
    if (at.x != last_cursor.x || at.y != last_cursor.y) {
        last_cursor = at;
        say("cursor " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    commands.run_new(run_command);
}

LRESULT CALLBACK FULL_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            RECT all;
            GetClientRect(hwnd, &all);
            HBRUSH brush = CreateSolidBrush(full_color);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_KEYDOWN: say("fs key " + std::to_string(wParam)); return 0;
        case WM_SYSKEYDOWN: say("fs syskey " + std::to_string(wParam)); return 0;
        case WM_MOUSEMOVE:
            say("fs move " + std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: say("fs button"); return 0;
        // Nothing from the desktop closes it.
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_CLOSE: return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK MAIN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: tick(); return 0;
        case WM_KEYDOWN: say("main key " + std::to_string(wParam)); return 0;
        case WM_ENDSESSION:
            say("endsession");
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, 1);
            if (dirty) {
                // Several keys, each write replacing the whole file: a test finds all or none.
                WriteProfileString("HoldProbe", "Saved", "yes");
                WriteProfileString("HoldProbe", "Delay", "7");
                WriteProfileString("HoldProbe", "Display", "2004");
                say("saved");
            }
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

int WinMain(HINSTANCE self, HINSTANCE, LPSTR command_line, int show) {
    instance = self;
    commands.name_from(command_line);
    if (const char* p = std::strstr(command_line, "tick-ms=")) tick_ms = static_cast<UINT>(std::atoi(p + 8));
    HDC screen = GetDC(HWND());
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(HWND(), screen);
    say("screen " + std::to_string(width) + " " + std::to_string(height));

    WNDCLASS wc{};
    wc.lpfnWndProc = MAIN_PROC;
    wc.hInstance = self;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "holdprobe_main";
    WNDCLASS fc{};
    fc.lpfnWndProc = FULL_PROC;
    fc.hInstance = self;
    fc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    fc.lpszClassName = "holdprobe_full";
    if (!RegisterClass(&wc) || !RegisterClass(&fc)) return 90;
    main_window = CreateWindow("holdprobe_main", "Hold Probe", WS_OVERLAPPEDWINDOW, 40, 30, 200, 150, NULL, NULL, self,
                               nullptr);
    full_window = CreateWindow("holdprobe_full", "", WS_POPUP, 0, 0, width, height, main_window, NULL, self, nullptr);
    if (!main_window || !full_window || !SetTimer(main_window, 1, tick_ms, nullptr)) return 91;
    ShowWindow(main_window, show);
    UpdateWindow(main_window);
    reinterpret_cast<HookFn>(varnoke_install)();
    say("ready");
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    reinterpret_cast<HookFn>(varnoke_remove)();
    say("quit");
    return msg.wParam;
}

}  // namespace

extern const ProgramImage win16_program_image = {
    "HOLDPROBE",
    "full-screen probe",
    "HOLDPROBE.EXE",
    nullptr,
    0,
    kImports,
    sizeof kImports / sizeof kImports[0],
    &kResources,
    WinMain,
};
