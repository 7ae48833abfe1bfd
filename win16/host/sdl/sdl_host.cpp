#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>

#include "host/sdl/desktop_notices.h"
#include "host/sdl/native_windows.h"
#include "host/sdl/root_background.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/session_waker.h"
#include "host/sdl/text_1252.h"
#include "host/sdl/x_desktop.h"
#include "host/sdl/x_display_lost.h"
#include "host/sdl/x_keys.h"
#include "host/sdl/x_window_manager.h"
#include "win16/inspect.h"
#include "win16/kernel.h"
#include "win16/presentation.h"
#include "win16/runtime.h"
#include "win16/session.h"
#include "win16/user.h"

namespace win16::sdl {

namespace {

ScreenSize the_screen;

// The decoder asks every couple of milliseconds; what it has drawn is shown at most this
// often (and at its first ask, so that the picture put up before it began shows at once).
constexpr Uint64 kPollPresentMs = 100;
constexpr int kLinesPerNotch = 3;
// More notches than this in one event (a flung wheel) scroll no further.
constexpr int kMostNotches = 10;

host::MouseButton button_of(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_RIGHT: return host::MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return host::MouseButton::Middle;
        default: return host::MouseButton::Left;
    }
}

class SdlHost;
SdlHost* running_host = nullptr;

class SdlHost final : public host::Host {
public:
    SdlHost(ScreenSize screen, std::optional<XDesktop> desktop)
        : desktop_(std::move(desktop)),
          windows_(screen.width, screen.height, desktop_ ? &*desktop_ : nullptr),
          wake_event_(SDL_RegisterEvents(1)),
          waker_([this] { push_wake(); }) {
        running_host = this;
        SDL_AddEventWatch(watch_press, this);
    }
    ~SdlHost() override {
        running_host = nullptr;
        SDL_DelEventWatch(watch_press, this);
        waker_.stop();  // no more events once SDL is gone
        windows_.close();
        SDL_Quit();
    }

    // The program is idle: everything it drew is finished, so this is when to show it.
    // A deadline that is already due asks only for pending input: nothing is shown then,
    // since such polls come often (the decoder asks between rows).
    void wait(std::optional<DWORD> deadline) override {
        if (gone_) return;
        // Input that came before is handed over first, the next event each time, before
        // anything more is read or shown.
        if (!pending_.empty()) {
            hand_over_one();
            return;
        }
        const std::int32_t remaining = deadline ? static_cast<std::int32_t>(*deadline - GetTickCount()) : -1;
        if (deadline && remaining <= 0) {
            drain();
            hand_over_one();
            windows_.keep_hold();
            return;
        }
        // What the activity hook's own X connection was sent, read before it piles up.
        drain_activity();
        waker_.rearm(session::request_fd());
        present();
        first_poll_ = true;
        // A grab another program still holds is tried again every 100 ms.
        std::int32_t timeout = remaining;
        if (const auto retry = windows_.hold().retry_in_ms()) {
            const auto soon = static_cast<std::int32_t>(*retry);
            timeout = timeout < 0 ? soon : std::min(timeout, soon);
        }
        SDL_Event event;
        if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) handle(event);
        drain();
        hand_over_one();
        windows_.keep_hold();
    }

    // A module looks at the input queue itself right after (a transition stops for a key):
    // everything that came is there for it.
    void poll(host::PollPoint) override {
        if (gone_) return;
        drain();
        while (!pending_.empty()) hand_over_one();
        if (first_poll_ || SDL_GetTicks64() - last_present_ >= kPollPresentMs) present();
        first_poll_ = false;
        windows_.keep_hold();
    }

    void sleep(DWORD ms) override {
        if (gone_) return;
        present();
        SDL_Delay(ms);
        drain();
        windows_.keep_hold();
    }

    void present() override {
        if (gone_) return;
        windows_.sync();
        last_present_ = SDL_GetTicks64();
    }

    const PaintCounters& painted() const { return windows_.painted(); }

    std::optional<POINT> pointer_position() override {
        if (gone_) return std::nullopt;
        return windows_.pointer();
    }

    std::string x_display_name() const override { return desktop_ ? desktop_->name : std::string(); }

    // The X server went away: nothing may reach it any more, and the session ends as
    // Windows ends it, without asking (no one can keep it going).
    static void display_lost() {
        if (!running_host) return;
        running_host->gone_ = true;
        running_host->end_session(true);
    }

    // A busy program (the wallpaper's decode) waits no more until it is done: the wait
    // cursor must show now.
    void cursor_changed() override {
        if (!gone_) windows_.sync_cursor();
    }

    void desktop_changed() override {
        // Only an X desktop has a root window to take the picture.
        if (gone_ || !desktop_) return;
        std::string error;
        if (!set_root_background(gdi::desktop(), desktop_->name, desktop_->primary.x, desktop_->primary.y, &error)) {
            std::fprintf(stderr, "vmr: %s\n", error.c_str());
        }
    }

private:
    void drain() {
        SDL_Event event;
        while (!gone_ && SDL_PollEvent(&event)) handle(event);
        // A press's text comes in the same batch as the press, or not at all.
        text_for_ = TextFor::Nothing;
    }

    // Input counts as activity when it happens; it becomes messages when the program asks
    // for more, one event at a time, as Windows' system queue handed it over: a click that
    // sets the capture or moves the focus decides where the input after it goes.
    void inject(const host::InputEvent& input) {
        // SDL reports the pointer where it already was whenever a window is mapped or
        // grabbed under it: no move, and no activity.
        if (input.kind == host::InputKind::MouseMove) {
            const POINT at = pointer_after_pending();
            if (input.pt.x == at.x && input.pt.y == at.y) return;
        }
        win16::report_activity();
        pending_.push_back(input);
    }
    // Where USER will see the pointer once the input waiting here is handed over.
    POINT pointer_after_pending() const {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (it->kind == host::InputKind::MouseMove || it->kind == host::InputKind::ButtonDown ||
                it->kind == host::InputKind::ButtonUp) {
                return it->pt;
            }
        }
        return inspect::cursor().pos;
    }
    void hand_over_one() {
        if (pending_.empty() || gone_) return;
        const host::InputEvent input = pending_.front();
        pending_.pop_front();
        user::inject_input(input);
    }

    // Without the X server's own key events (SDL on another video driver), SDL's.
    void key(const SDL_KeyboardEvent& key, host::InputKind kind) {
        if (desktop_) return;
        host::InputEvent input;
        input.kind = kind;
        input.vk = virtual_key_of(key.keysym.sym);
        if (input.vk == 0) return;
        input.alt = (key.keysym.mod & KMOD_ALT) != 0;
        input.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
        input.control = (key.keysym.mod & KMOD_CTRL) != 0;
        inject(input);
    }

    // A key as the X server reported it. SDL reports the text a press typed right after it.
    void x_key(const XKey& key) {
        text_for_ = TextFor::Nothing;
        if (key.vk == 0) {
            // AltGr itself, or a key that only types (what it types comes as text).
            if (key.down) text_for_ = key.typed ? TextFor::Chord : TextFor::Characters;
            return;
        }
        host::InputEvent input;
        input.kind = key.down ? host::InputKind::KeyDown : host::InputKind::KeyUp;
        input.vk = key.vk;
        input.alt = key.alt;
        input.shift = key.shift;
        input.control = key.control;
        if (key.down) {
            input.typed_by_layout = true;
            input.ch = key.typed.value_or('\0');
            text_for_ = key.typed ? TextFor::Chord : TextFor::Press;
        }
        inject(input);
    }

    // What a key typed in the desktop's layout, in Windows-1252: the character of the press
    // just reported, any more (an input method's) as characters of their own.
    void text(const char* utf8) {
        const TextFor text_for = text_for_;
        text_for_ = TextFor::Nothing;
        if (text_for == TextFor::Chord) return;  // an Alt or Ctrl chord types what its key says
        std::string typed = windows_1252_of_utf8(utf8);
        if (typed.empty()) return;
        std::size_t first = 0;
        if (text_for == TextFor::Press && !pending_.empty() && pending_.back().kind == host::InputKind::KeyDown) {
            pending_.back().ch = typed[0];
            first = 1;
        }
        for (std::size_t i = first; i < typed.size(); ++i) {
            host::InputEvent input;
            input.kind = host::InputKind::Char;
            input.ch = typed[i];
            pending_.push_back(input);
        }
    }

    // Windows 3.1 knew no wheel: each notch scrolls the window under the pointer three
    // lines, as a click on its scroll bar's arrow would. A disabled window (under a modal
    // dialog) takes no mouse input, so no notch either.
    void wheel(const SDL_MouseWheelEvent& wheel) {
        win16::report_activity();
        int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        notches = std::clamp(notches, -kMostNotches, kMostNotches);
        if (notches == 0) return;
        const HWND target = WindowFromPoint(screen_point(wheel.windowID, wheel.mouseX, wheel.mouseY));
        for (HWND h = target; h; h = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : HWND()) {
            if (!IsWindowEnabled(h)) return;
        }
        if (!target) return;
        const WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
        for (int i = 0; i < kLinesPerNotch * std::abs(notches); ++i) PostMessage(target, WM_VSCROLL, code, 0);
    }

    POINT screen_point(Uint32 native_id, int x, int y) const {
        const POINT origin = windows_.origin_of(native_id);
        return POINT{static_cast<std::int16_t>(origin.x + x), static_cast<std::int16_t>(origin.y + y)};
    }

    void window_event(const SDL_WindowEvent& w) {
        // SDL lets go of the keyboard and pointer whenever one of its windows gains or loses
        // the focus, or is shown: the full-screen window takes them again.
        if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED || w.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            w.event == SDL_WINDOWEVENT_SHOWN) {
            windows_.hold().grabs_dropped();
        }
        if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED) capture_pressed_button();
        const HWND hwnd = windows_.window_of(w.windowID);
        if (!hwnd) return;
        switch (w.event) {
            case SDL_WINDOWEVENT_MOVED: windows_.follow_move(w.windowID, w.data1, w.data2); break;
            case SDL_WINDOWEVENT_CLOSE: PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_RESTORED: {
                // The window manager's own minimise and restore (its buttons, a taskbar) reach the
                // program as the system commands; ours come back here too, as no news.
                const auto info = inspect::window(hwnd);
                if (!info) break;
                const auto command = windows_.iconified_by_desktop(w.windowID, w.event == SDL_WINDOWEVENT_MINIMIZED,
                                                                   info->minimized);
                if (command) PostMessage(hwnd, WM_SYSCOMMAND, *command, 0);
                break;
            }
            case SDL_WINDOWEVENT_EXPOSED:
                windows_.repaint_whole(w.windowID);
                windows_.sync();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: windows_.repaint_whole(w.windowID); break;
            default: break;
        }
    }

    // Without a window manager no one gives the keyboard to a window pressed on: we do, as
    // Windows did. SDL follows the pointer out of a window while a button is held (a move by
    // the caption) only for the window with the keyboard; it is asked to at the press itself,
    // before it reads the moves after it, or once the keyboard has come.
    static int watch_press(void* host, SDL_Event* event) {
        if (event->type == SDL_MOUSEBUTTONDOWN) static_cast<SdlHost*>(host)->focus_pressed(event->button.windowID);
        return 0;
    }
    void focus_pressed(Uint32 native_id) {
        if (!desktop_ || gone_ || windows_.hold().active()) return;
        SDL_Window* window = SDL_GetWindowFromID(native_id);
        if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_CAPTURE) || !windows_.window_of(native_id))
            return;
        if (window_manager_running(desktop_->display)) return;
        if (SDL_GetKeyboardFocus() == window) {
            capture_when_focused_ = true;
            capture_pressed_button();
            return;
        }
        SDL_SetWindowInputFocus(window);
        capture_when_focused_ = true;
    }
    void capture_pressed_button() {
        if (!capture_when_focused_) return;
        capture_when_focused_ = false;
        if (SDL_GetMouseState(nullptr, nullptr) != 0 && SDL_CaptureMouse(SDL_TRUE) == 0) captured_ = true;
    }
    void release_capture() {
        capture_when_focused_ = false;
        if (!captured_ || SDL_GetMouseState(nullptr, nullptr) != 0) return;
        SDL_CaptureMouse(SDL_FALSE);
        captured_ = false;
    }

    // Asked to quit from outside (the desktop's session, a signal): end the session as
    // Windows does, so that the program saves what it must.
    void end_session(bool forced = false) {
        for (const auto& w : inspect::top_level_windows()) {
            if (!forced && SendMessage(w.hwnd, WM_QUERYENDSESSION, 0, 0) == 0) return;
        }
        for (const auto& w : inspect::top_level_windows()) {
            if (IsWindow(w.hwnd)) SendMessage(w.hwnd, WM_ENDSESSION, 1, 0);
        }
    }

    // What the X server said while the full-screen window holds it. Over another monitor the
    // pointer is off our screen: it counts as at the nearest edge. USER makes a mouse move
    // only of a new position, so a move there that lands on the same edge pixel again goes
    // to its neighbour: every move over the other monitor is one.
    void x_event(const SDL_SysWMmsg* message) {
        if (!message) return;
        if (const auto key = key_of(*message)) {
            x_key(*key);
            return;
        }
        text_for_ = TextFor::Nothing;
        const auto pointer = windows_.hold().x_event(message);
        if (!pointer) return;
        host::InputEvent input;
        const POINT at = windows_.from_root(pointer->at.x, pointer->at.y);
        input.pt = POINT{static_cast<std::int16_t>(std::clamp<int>(at.x, 0, the_screen.width - 1)),
                         static_cast<std::int16_t>(std::clamp<int>(at.y, 0, the_screen.height - 1))};
        switch (pointer->kind) {
            case CoverPointer::Kind::Move:
                input.kind = host::InputKind::MouseMove;
                if (const POINT known = pointer_after_pending(); input.pt.x == known.x && input.pt.y == known.y) {
                    const bool on_side = input.pt.x == 0 || input.pt.x == the_screen.width - 1;
                    std::int16_t& along = on_side ? input.pt.y : input.pt.x;
                    const int last = (on_side ? the_screen.height : the_screen.width) - 1;
                    along = static_cast<std::int16_t>(along < last ? along + 1 : along - 1);
                }
                break;
            case CoverPointer::Kind::ButtonDown:
            case CoverPointer::Kind::ButtonUp:
                // The wheel's buttons are no Windows 3.1 input, only the user's activity.
                if (pointer->button < 1 || pointer->button > 3) {
                    win16::report_activity();
                    return;
                }
                input.kind = pointer->kind == CoverPointer::Kind::ButtonDown ? host::InputKind::ButtonDown
                                                                             : host::InputKind::ButtonUp;
                input.button = pointer->button == 1   ? host::MouseButton::Left
                               : pointer->button == 2 ? host::MouseButton::Middle
                                                      : host::MouseButton::Right;
                break;
        }
        inject(input);
    }

    void handle(const SDL_Event& event) {
        if (event.type == wake_event_) {
            // Another program of the session asks us to raise a window: once GetMessage has
            // served the request, the top window goes above the desktop's other windows too.
            windows_.raise_top_again();
            return;
        }
        // A press's text follows it at once, after SDL's own report of the key.
        if (event.type != SDL_KEYDOWN && event.type != SDL_TEXTINPUT && event.type != SDL_TEXTEDITING &&
            event.type != SDL_SYSWMEVENT) {
            text_for_ = TextFor::Nothing;
        }
        host::InputEvent input;
        switch (event.type) {
            case SDL_TEXTINPUT: text(event.text.text); break;
            case SDL_KEYDOWN: key(event.key, host::InputKind::KeyDown); break;
            case SDL_KEYUP: key(event.key, host::InputKind::KeyUp); break;
            case SDL_MOUSEMOTION:
                input.kind = host::InputKind::MouseMove;
                input.pt = screen_point(event.motion.windowID, event.motion.x, event.motion.y);
                inject(input);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                input.kind = event.type == SDL_MOUSEBUTTONDOWN ? host::InputKind::ButtonDown
                                                               : host::InputKind::ButtonUp;
                input.button = button_of(event.button.button);
                input.pt = screen_point(event.button.windowID, event.button.x, event.button.y);
                inject(input);
                if (event.type == SDL_MOUSEBUTTONUP) release_capture();
                break;
            case SDL_MOUSEWHEEL: wheel(event.wheel); break;
            case SDL_WINDOWEVENT: window_event(event.window); break;
            case SDL_QUIT: end_session(); break;
            case SDL_SYSWMEVENT: x_event(event.syswm.msg); break;
            default: break;
        }
    }

    // Runs on the waker's thread: SDL_PushEvent may be called from any thread.
    void push_wake() {
        if (wake_event_ == static_cast<Uint32>(-1)) return;
        SDL_Event wake{};
        wake.type = wake_event_;
        SDL_PushEvent(&wake);
    }

    std::optional<XDesktop> desktop_;
    NativeWindows windows_;
    std::deque<host::InputEvent> pending_;
    // Where the next text SDL reports belongs: to the key press just reported (which waits
    // in pending_), nowhere (the press was a chord), or to no key (an input method's).
    enum class TextFor { Nothing, Press, Chord, Characters };
    TextFor text_for_ = TextFor::Nothing;
    Uint32 wake_event_;
    SessionWaker waker_;
    bool gone_ = false;
    bool capture_when_focused_ = false;  // a press gave the keyboard to one of ours
    bool captured_ = false;              // we asked SDL to follow the pointer out of it
    bool first_poll_ = true;
    Uint64 last_present_ = 0;
};

}  // namespace

std::unique_ptr<host::Host> create_host(const std::string& program_name, std::string* error) {
    // X only (a Wayland desktop serves it through XWayland): given any choice, SDL falls back
    // to drivers that show nothing to anyone when the X display cannot be opened.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        *error = "no display to show windows on: DISPLAY is not set (for a headless session use --host=headless)";
        return nullptr;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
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
        *error = "cannot open the X display " + std::string(display) + ": " + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::optional<XDesktop> desktop = open_x_desktop();
    if (desktop) {
        // Keys come from the X server's own events, and so does what it says while the
        // full-screen window holds the display.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        // The program's screen is the primary monitor; the others are covered while it blanks.
        the_screen = ScreenSize{desktop->primary.width, desktop->primary.height};
        on_x_display_lost(program_name, &SdlHost::display_lost);
    } else {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            *error = std::string("cannot read the screen's size: ") + SDL_GetError();
            SDL_Quit();
            return nullptr;
        }
        the_screen = ScreenSize{mode.w, mode.h};
    }
    for (const std::string& notice : desktop_notices(desktop ? &*desktop : nullptr)) {
        std::fprintf(stderr, "%s: %s\n", program_name.c_str(), notice.c_str());
    }
    win16::use_real_clock();
    return std::make_unique<SdlHost>(the_screen, std::move(desktop));
}

ScreenSize screen_size() { return the_screen; }

PaintCounters paint_counters() { return running_host ? running_host->painted() : PaintCounters{}; }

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
