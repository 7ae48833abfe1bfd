// A small Win16 program for the tests of everyday desktop work on a real X display: typing
// into an edit field, moving, minimising and restoring its window. It carries out the
// commands a test appends to a file, one a line, at each tick of a 100 ms timer:
//   restore    the main window is restored (ShowWindow SW_RESTORE)
//   minimize   it is minimised (ShowWindow SW_MINIMIZE)
//   bounce     from now on it restores itself whenever it was minimised ("bouncing")
//   clear      the edit field is emptied ("cleared")
//   ping       "pong", once every command before it has run
//   quit       the main window closes
// It prints a line for everything worth seeing: "ready", "text HEX" (the edit field's
// Windows-1252 bytes in hex, after every change), "syscommand HEX" (each WM_SYSCOMMAND the
// main window gets, the low four bits cleared), "minimized" and "restored" (its WM_SIZE),
// "at X Y" (where its outer rectangle lies after each WM_MOVE), "quit".
//   desk_probe [host options] -- command-file=PATH
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include "probe_commands.h"
#include "win16/entry.h"
#include "win16/resources.h"

namespace {

using probe::say;

constexpr int kEditId = 101;
constexpr UINT kRestoreMessage = WM_USER + 1;

// The edit field lies in a child dialog filling the main window, as the screen saver's
// settings do.
const DialogControlResource kFieldControls[] = {
    {kEditId, "edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 120, 12, ""},
};
const DialogResource kDialogs[] = {
    {{"DESK_FIELD", 0}, WS_CHILD | WS_VISIBLE, 0, 0, 140, 24, "", nullptr, nullptr, nullptr, 0, kFieldControls},
};
const ResourceTable kResources = {{}, kDialogs, {}, {}};

HINSTANCE instance;
HWND main_window;
HWND field;
HWND edit;
probe::CommandFile commands;
bool bounce = false;

std::string hex(const char* text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

void run_command(const std::string& command) {
    if (command == "restore") {
        ShowWindow(main_window, SW_RESTORE);
    } else if (command == "minimize") {
        ShowWindow(main_window, SW_MINIMIZE);
    } else if (command == "bounce") {
        bounce = true;
        say("bouncing");
    } else if (command == "clear") {
        SetWindowText(edit, "");
        say("cleared");
    } else if (command == "ping") {
        say("pong");
    } else if (command == "quit") {
        DestroyWindow(main_window);
    }
}

BOOL CALLBACK FIELD_PROC(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && wParam == kEditId && HIWORD(lParam) == EN_CHANGE) {
        char text[128] = {};
        GetWindowText(edit, text, sizeof text);
        say("text " + hex(text));
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK MAIN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            field = CreateDialog(instance, "DESK_FIELD", hwnd, FIELD_PROC);
            edit = GetDlgItem(field, kEditId);
            return edit ? 0 : -1;
        case WM_SETFOCUS: SetFocus(edit); return 0;
        case WM_TIMER: commands.run_new(run_command); return 0;
        case WM_SYSCOMMAND: {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(wParam & 0xFFF0));
            say(std::string("syscommand ") + code);
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                say("minimized");
                if (bounce) PostMessage(hwnd, kRestoreMessage, 0, 0);
            }
            if (wParam == SIZE_RESTORED) say("restored");
            return 0;
        case WM_MOVE: {
            RECT r;
            GetWindowRect(hwnd, &r);
            say("at " + std::to_string(r.left) + " " + std::to_string(r.top));
            return 0;
        }
        case kRestoreMessage: ShowWindow(hwnd, SW_RESTORE); return 0;
        case WM_ENDSESSION:
            if (wParam) DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, 1);
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

int WinMain(HINSTANCE self, HINSTANCE, LPSTR command_line, int show) {
    instance = self;
    commands.name_from(command_line);
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MAIN_PROC;
    wc.hInstance = self;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "deskprobe_main";
    if (!RegisterClass(&wc)) return 90;
    main_window = CreateWindow("deskprobe_main", "Desk Probe", WS_OVERLAPPEDWINDOW, 100, 80, 300, 160, NULL, NULL, self,
                               nullptr);
    if (!main_window || !SetTimer(main_window, 1, 100, nullptr)) return 91;
    ShowWindow(main_window, show);
    UpdateWindow(main_window);
    say("ready");
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        if (IsDialogMessage(field, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    say("quit");
    return msg.wParam;
}

}  // namespace

extern const ProgramImage win16_program_image = {
    "DESKPROBE", "desktop probe", "DESKPROBE.EXE", nullptr, 0, nullptr, 0, &kResources, WinMain,
};
