/*
 * Builds the surroundings of each window manager test and drives its message loops. Windows of
 * class "rec" share one procedure, which asks a table of handlers first and falls back to
 * DefWindowProc. A test fills that table, queues input made by the small event builders, and then
 * either drains the queue with pump, which doesn't block, or runs a real GetMessage loop fed by
 * the host's script.
 */
#include "user_fixture.h"

#include "win16/display.h"
#include "win16/runtime.h"

namespace win16::user::testing {

namespace {

LRESULT CALLBACK steered_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& table = UserTest::handlers();
    if (auto it = table.find(message); it != table.end()) {
        // A handler that returns nullopt has only watched: the message still gets its default
        // treatment.
        if (std::optional<LRESULT> r = it->second(hwnd, message, wParam, lParam)) return *r;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::map<UINT, Handler>& UserTest::handlers() {
    // Static because the window procedure is a free function with no pointer to the running test.
    static std::map<UINT, Handler> table;
    return table;
}

void UserTest::SetUp() {
    static bool configured = [] {
        display::configure(display::Mode{640, 480, display::Depth::TrueColor});
        return true;
    }();
    (void)configured;
    use_virtual_clock();
    host::install(&host);
    // The reset comes before RegisterClass, so that "rec" is registered afresh for each test.
    reset_window_manager();
    handlers().clear();
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = steered_proc;
    wc.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "rec";
    ASSERT_TRUE(RegisterClass(&wc));
}

void UserTest::TearDown() {
    handlers().clear();  // they may hold the test's locals
    reset_window_manager();
    host::install(nullptr);
}

HWND UserTest::make_window(const char* title, DWORD style, int x, int y, int cx, int cy, HWND parent, int id) {
    // For a child window the menu argument carries the control id; for a top-level window the
    // default 0 means no menu.
    return CreateWindow("rec", title, style, x, y, cx, cy, parent, HMENU(static_cast<WORD>(id)), HINSTANCE{}, nullptr);
}

HWND UserTest::make_top(const char* title, int x, int y, int cx, int cy) {
    return make_window(title, WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, x, y, cx, cy);
}

HWND UserTest::make_child(HWND parent, int id, int x, int y, int cx, int cy) {
    return make_window("", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent, id);
}

void UserTest::pump(HWND dialog) {
    MSG msg;
    for (int i = 0; i < 1000; ++i) {
        if (!PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) return;
        if (msg.message == WM_QUIT) {
            // The quit has been taken from the queue, so it is posted again for an outer loop to
            // see. The cast restores negative codes: 0xFFFF goes back as -1.
            PostQuitMessage(static_cast<std::int16_t>(msg.wParam));
            return;
        }
        // IsDialogMessage has already translated and dispatched what it accepts; going on would
        // handle the message twice.
        if (dialog && IsDialogMessage(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ADD_FAILURE() << "the queue never ran empty";
}

void UserTest::run_loop() {
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void UserTest::run_loop_with(const std::vector<host::InputEvent>& events) {
    // Each event waits for its own blocking wait, so the program has finished with one before the
    // next arrives. The copy in the capture keeps the step independent of the caller's vector.
    for (const auto& e : events) host.then([e] { inject_input(e); });
    host.then([] { PostQuitMessage(0); });
    run_loop();
}

host::InputEvent key_down(WORD vk, bool alt) {
    host::InputEvent e;
    e.kind = host::InputKind::KeyDown;
    e.vk = vk;
    e.alt = alt;
    return e;
}

host::InputEvent key_up(WORD vk, bool alt) {
    host::InputEvent e = key_down(vk, alt);
    e.kind = host::InputKind::KeyUp;
    return e;
}

host::InputEvent mouse_move(int x, int y) {
    host::InputEvent e;
    e.kind = host::InputKind::MouseMove;
    e.pt = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    return e;
}

host::InputEvent button_down(int x, int y, host::MouseButton b) {
    host::InputEvent e = mouse_move(x, y);
    e.kind = host::InputKind::ButtonDown;
    e.button = b;
    return e;
}

host::InputEvent button_up(int x, int y, host::MouseButton b) {
    host::InputEvent e = button_down(x, y, b);
    e.kind = host::InputKind::ButtonUp;
    return e;
}

}  // namespace win16::user::testing
