#include "sdl_host.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>

#include "native_windows.h"
#include "sdl_keys.h"
#include "session_waker.h"
#include "win16/inspect.h"
#include "win16/kernel.h"
#include "win16/runtime.h"
#include "win16/session.h"
#include "win16/user.h"

namespace win16::sdl {

namespace {

ScreenSize the_screen;

host::MouseButton button_of(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_RIGHT: return host::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return host::MouseButton::Middle;
    default: return host::MouseButton::Left;
    }
}

class SdlHost final : public host::Host {
public:
    explicit SdlHost(ScreenSize screen)
        : windows_(screen.width, screen.height), wake_event_(SDL_RegisterEvents(1)), waker_([this] { push_wake(); }) {}
    ~SdlHost() override {
        waker_.stop();  // no more events once SDL is gone
        SDL_Quit();
    }

    // The program is idle: everything it drew is finished, so this is when to show it.
    // A deadline that is already due asks only for pending input: nothing is shown then,
    // since such polls come often (the decoder asks between rows).
    void wait(std::optional<DWORD> deadline) override {
        const std::int32_t remaining = deadline ? static_cast<std::int32_t>(*deadline - GetTickCount()) : 1;
        if (remaining <= 0) {
            drain();
            return;
        }
        waker_.rearm(session::request_fd());
        windows_.sync();
        SDL_Event event;
        if (!deadline ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, remaining)) handle(event);
        drain();
    }

    void poll(host::PollPoint) override { drain(); }

    void sleep(DWORD ms) override {
        windows_.sync();
        SDL_Delay(ms);
        drain();
    }

    void present() override { windows_.sync(); }

private:
    void drain() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void inject(const host::InputEvent& input) {
        win16::report_activity();
        user::inject_input(input);
    }

    void key(const SDL_KeyboardEvent& key, host::InputKind kind) {
        host::InputEvent input;
        input.kind = kind;
        input.vk = virtual_key_of(key.keysym.sym);
        if (input.vk == 0) return;
        input.alt = (key.keysym.mod & KMOD_ALT) != 0;
        input.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
        input.control = (key.keysym.mod & KMOD_CTRL) != 0;
        inject(input);
    }

    POINT screen_point(Uint32 native_id, int x, int y) const {
        const POINT origin = windows_.origin_of(native_id);
        return POINT{static_cast<std::int16_t>(origin.x + x), static_cast<std::int16_t>(origin.y + y)};
    }

    void window_event(const SDL_WindowEvent& w) {
        const HWND hwnd = windows_.window_of(w.windowID);
        if (!hwnd) return;
        switch (w.event) {
        case SDL_WINDOWEVENT_MOVED:
            windows_.follow_move(w.windowID, w.data1, w.data2);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            windows_.repaint_whole(w.windowID);
            windows_.sync();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windows_.repaint_whole(w.windowID);
            break;
        default:
            break;
        }
    }

    // Asked to quit from outside (the desktop's session, a signal): end the session as
    // Windows does, so that the program saves what it must.
    void end_session() {
        for (const auto& w : inspect::top_level_windows()) {
            if (SendMessage(w.hwnd, WM_QUERYENDSESSION, 0, 0) == 0) return;
        }
        for (const auto& w : inspect::top_level_windows()) {
            if (IsWindow(w.hwnd)) SendMessage(w.hwnd, WM_ENDSESSION, 1, 0);
        }
    }

    void handle(const SDL_Event& event) {
        if (event.type == wake_event_) {
            // Another program of the session asks us to raise a window: once GetMessage has
            // served the request, the top window goes above the desktop's other windows too.
            windows_.raise_top_again();
            return;
        }
        host::InputEvent input;
        switch (event.type) {
        case SDL_KEYDOWN:
            key(event.key, host::InputKind::KeyDown);
            break;
        case SDL_KEYUP:
            key(event.key, host::InputKind::KeyUp);
            break;
        case SDL_MOUSEMOTION:
            input.kind = host::InputKind::MouseMove;
            input.pt = screen_point(event.motion.windowID, event.motion.x, event.motion.y);
            inject(input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.kind = event.type == SDL_MOUSEBUTTONDOWN ? host::InputKind::ButtonDown : host::InputKind::ButtonUp;
            input.button = button_of(event.button.button);
            input.pt = screen_point(event.button.windowID, event.button.x, event.button.y);
            inject(input);
            break;
        case SDL_WINDOWEVENT:
            window_event(event.window);
            break;
        case SDL_QUIT:
            end_session();
            break;
        default:
            break;
        }
    }

    // Runs on the waker's thread: SDL_PushEvent may be called from any thread.
    void push_wake() {
        if (wake_event_ == static_cast<Uint32>(-1)) return;
        SDL_Event wake{};
        wake.type = wake_event_;
        SDL_PushEvent(&wake);
    }

    NativeWindows windows_;
    Uint32 wake_event_;
    SessionWaker waker_;
};

}  // namespace

std::unique_ptr<host::Host> create_host(std::string* error) {
    // Without a desktop SDL would fall back to drivers that show nothing to anyone.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        *error = "no display to show on: DISPLAY is not set (use --host=headless)";
        return nullptr;
    }
    // Our idle time must not hide the user's: let the desktop's own screen saver run.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Alt+Tab reaches the full-screen window instead of minimising it.
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window also acts, as in Windows; SDL would otherwise drop a
    // click that comes within a few milliseconds of the window getting the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // We paint into each window's plain surface. Where the machine offers a 3D renderer SDL
    // would otherwise back that surface with one, and make the window anew for it: every
    // window, menu and dialog shown once, gone, and shown again a tenth of a second later.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        *error = std::string("cannot read the screen's size: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    the_screen = ScreenSize{mode.w, mode.h};
    win16::use_real_clock();
    return std::make_unique<SdlHost>(the_screen);
}

ScreenSize screen_size() { return the_screen; }

std::string desktop_name() {
    const char* driver_name = SDL_GetCurrentVideoDriver();
    const std::string driver = driver_name ? driver_name : "";
    if (driver == "x11") {
        // ":0.0" and ":0" are one display: the screen number goes.
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        const std::size_t colon = display.rfind(':');
        const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos) display.erase(dot);
        return driver + " " + display;
    }
    if (driver == "wayland") {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        return driver + " " + (display ? display : "wayland-0");
    }
    return driver;
}

}  // namespace win16::sdl
