// A small Win16 program for the session tests: one window, one timer, and a line on
// standard output for every message worth seeing. Its command line picks a behaviour:
//   exit=N        WinMain returns N (through the quit message)
//   quit-after=N  the window closes itself at the Nth timer tick
//   stubborn      WM_ENDSESSION and WM_CLOSE are ignored; the timer runs on
//   idle-stubborn WM_ENDSESSION kills the timer but leaves the window up
//   dialog        a modeless dialog "PROBE_BOX" fills the window
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "win16/entry.h"
#include "win16/resources.h"

namespace {

int exit_code = 0;
int quit_after = 0;
// Counts only while quit_after is above 0: the test in WM_TIMER stops before the increment
// otherwise.
int ticks = 0;
bool stubborn = false;
bool idle_stubborn = false;
bool with_dialog = false;

constexpr int kCheckId = 101;
constexpr int kPasswordId = 102;
constexpr int kListId = 103;
constexpr int kGoId = 104;
constexpr int kSpinId = 105;

const DialogControlResource kProbeControls[] = {
    {kCheckId, "button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 4, 60, 10, "&Check"},
    {kPasswordId, "edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD, 4, 18, 60, 12, ""},
    {kListId, "listbox", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 4, 34, 60, 30, ""},
    {kGoId, "button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 70, 4, 20, 14, "&Go"},
    {kSpinId, "scrollbar", WS_CHILD | WS_VISIBLE | SBS_VERT, 70, 24, 10, 16, ""},  // a spin button: two arrows
};
const DialogResource kProbeDialogs[] = {
    {{"PROBE_BOX", 0}, WS_CHILD | WS_VISIBLE, 0, 0, 96, 70, "", nullptr, nullptr, nullptr, 0, kProbeControls},
};
const ResourceTable kProbeResources = {{}, kProbeDialogs, {}, {}};

// Both numbers go to printf whatever the format uses, as it ignores surplus arguments. The flush
// lets a reader on a pipe see each line at once; a piped stdout would otherwise hold lines back in
// its buffer.
void say(const char* format, unsigned a = 0, unsigned b = 0) {
    std::printf(format, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

BOOL PROBE_BOX(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CheckDlgButton(dialog, kCheckId, 1);
            SetDlgItemText(dialog, kPasswordId, "secret");
            SendDlgItemMessage(dialog, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ONE.IMJ"));
            SendDlgItemMessage(dialog, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("TWO.IMJ"));
            // The list has no LBS_SORT, so entries keep the order they were added in and index 1
            // is "TWO.IMJ".
            SendDlgItemMessage(dialog, kListId, LB_SETCURSEL, 1, 0);
            return TRUE;
        case WM_COMMAND:
            // In Win16 wParam is the bare control id, with the notification code in lParam.
            // Commands from the other controls are taken without a line.
            if (wParam == kGoId) say("go");
            return TRUE;
        case WM_VSCROLL:
            // Other scroll codes, such as SB_ENDSCROLL on release, print nothing, so one click on
            // an arrow gives one line.
            if (wParam == SB_LINEUP || wParam == SB_LINEDOWN) say(wParam == SB_LINEUP ? "spin up" : "spin down");
            return TRUE;
        default: return FALSE;
    }
}

// Each way out runs through DestroyWindow: it brings WM_DESTROY, which posts the quit message with
// exit_code, and that ends the loop in WinMain.
LRESULT PROBE_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            say("timer %u", GetTickCount());
            // With quit-after=3 the ticks count 1, 2, 3, and the third prints its timer line
            // before the window goes.
            if (quit_after > 0 && ++ticks == quit_after) {
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_KEYDOWN: say("keydown %u", wParam); return 0;
        case WM_KEYUP: say("keyup %u", wParam); return 0;
        case WM_CHAR: say("char %u", wParam); return 0;
        case WM_LBUTTONDOWN: say("lbuttondown %u %u", LOWORD(lParam), HIWORD(lParam)); return 0;
        case WM_LBUTTONUP: say("lbuttonup %u %u", LOWORD(lParam), HIWORD(lParam)); return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also validates the update region; without it WM_PAINT would keep coming
            // back.
            HDC dc = BeginPaint(hwnd, &paint);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &client, red);
            DeleteObject(red);
            EndPaint(hwnd, &paint);
            return 0;
        }
        // Even the stubborn modes agree here; they differ only once WM_ENDSESSION arrives.
        case WM_QUERYENDSESSION: say("queryendsession"); return 1;
        case WM_ENDSESSION:
            say("endsession %u", wParam);
            // With its timer gone the program waits in GetMessage with its window still up.
            // WM_CLOSE still ends it, because stubborn is false in this mode.
            if (idle_stubborn) {
                KillTimer(hwnd, 1);
            }
            if (!stubborn && !idle_stubborn) {
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_CLOSE:
            say("close");
            if (!stubborn) {
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, 1);
            PostQuitMessage(exit_code);
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void read_command_line(const char* line) {
    // The offset skips the key itself, 5 characters here and 11 below. atoi stops at the first
    // non-digit, so "exit=5 quit-after=2" gives 5 and 2; a value that is no number gives 0.
    if (const char* p = std::strstr(line, "exit=")) exit_code = std::atoi(p + 5);
    if (const char* p = std::strstr(line, "quit-after=")) quit_after = std::atoi(p + 11);
    // "idle-stubborn" contains "stubborn", so the longer word is looked for first and rules out
    // the shorter; the two flags are never both set.
    idle_stubborn = std::strstr(line, "idle-stubborn") != nullptr;
    stubborn = !idle_stubborn && std::strstr(line, "stubborn") != nullptr;
    with_dialog = std::strstr(line, "dialog") != nullptr;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    read_command_line(command_line);
    say("start");
    WNDCLASS wc{};
    wc.lpfnWndProc = PROBE_PROC;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "probe_class";
    // Failures at the start return 90 or 91 directly, without a quit line.
    if (!RegisterClass(&wc)) {
        return 90;
    }
    HWND hwnd = CreateWindow("probe_class", "Probe", WS_OVERLAPPEDWINDOW, 40, 30, 200, 150, NULL, NULL, instance,
                             nullptr);
    if (!hwnd) {
        return 91;
    }
    SetTimer(hwnd, 1, 1000, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    HWND box = with_dialog ? CreateDialog(instance, "PROBE_BOX", hwnd, PROBE_BOX) : HWND();
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        // IsDialogMessage has already dispatched what it accepts, so passing such a message on
        // would handle it twice. The box is destroyed along with its parent while this handle
        // keeps its old value, hence the IsWindow test.
        if (box && IsWindow(box) && IsDialogMessage(box, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    say("quit %u", msg.wParam);
    // GetMessage returned 0 for WM_QUIT, whose wParam is the code given to PostQuitMessage.
    return msg.wParam;
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern lets other files
// link to it.
extern const ProgramImage win16_program_image = {
    "PROBE", "session probe", "PROBE.EXE", nullptr, 0, nullptr, 0, &kProbeResources, WinMain,
};
