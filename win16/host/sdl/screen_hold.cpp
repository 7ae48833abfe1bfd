#include "host/sdl/screen_hold.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <iterator>

namespace win16::sdl {

namespace {

constexpr Uint64 kGrabRetryMs = 100;
constexpr Uint64 kRestackMs = 1000;
// After the end: how often to look whether the waking key or button was let go, and how
// long at most to wait for it (a key the server thinks stuck must not keep the desktop).
constexpr Uint64 kLingerCheckMs = 20;
constexpr Uint64 kLingerMs = 5000;
constexpr long kCrossingEvents = EnterWindowMask | LeaveWindowMask;

// Protocol errors on windows another program may have destroyed meanwhile are expected:
// they are caught here instead of ending the program through Xlib's default handler.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        caught_ = false;
        previous_ = XSetErrorHandler(&ErrorTrap::note);
    }
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool caught() {
        XSync(display_, False);
        return caught_;
    }

private:
    static int note(Display*, XErrorEvent*) {
        caught_ = true;
        return 0;
    }
    static inline bool caught_ = false;
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

Window x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return None;
    return info.info.x11.window;
}

bool saver_extension_suspends(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XScreenSaverQueryExtension(display, &event_base, &error_base) &&
           XScreenSaverQueryVersion(display, &major, &minor) && major * 100 + minor >= 101;
}

}  // namespace

ScreenHold::ScreenHold(const XDesktop* desktop) : desktop_(desktop) {
    if (!desktop_) return;
    Display* display = desktop_->display;
    saver_can_suspend_ = saver_extension_suspends(display);
    // A cursor with no pixels: the pointer is hidden over the cover windows too.
    static const char no_bits[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(display, DefaultRootWindow(display), no_bits, 1, 1);
    XColor black{};
    blank_cursor_ = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    // Without it (the server refuses a second connection) a held waking key's release reaches
    // the program that has the focus after the wake.
    linger_display_ = XOpenDisplay(desktop_->name.c_str());
}

ScreenHold::~ScreenHold() { close(); }

void ScreenHold::close() {
    end();
    end_linger();
    if (linger_display_) XCloseDisplay(linger_display_);
    linger_display_ = nullptr;
    if (desktop_ && blank_cursor_) XFreeCursor(desktop_->display, blank_cursor_);
    blank_cursor_ = 0;
    desktop_ = nullptr;
}

void ScreenHold::begin(SDL_Window* full_screen, const std::vector<SDL_Window*>& ours) {
    if (active()) end();
    // Blanking again before the last wake's key was let go: the new hold takes over.
    end_linger();
    window_ = full_screen;
    keyboard_held_ = pointer_held_ = false;
    last_try_ms_ = 0;
    last_restack_ms_ = 0;
    focus_lost_ = false;
    above_.clear();
    if (!desktop_) return;
    Display* display = desktop_->display;
    xwindow_ = x_window_of(full_screen);

    Window focus = None;
    int revert = RevertToNone;
    XGetInputFocus(display, &focus, &revert);
    focus_before_ = focus;
    focus_before_ours_ = false;
    for (SDL_Window* w : ours) focus_before_ours_ = focus_before_ours_ || x_window_of(w) == focus;

    // Showing photos is no input: without this the X server's own screen saver, or DPMS,
    // would blank them after its timeout.
    if (saver_can_suspend_) {
        XScreenSaverSuspend(display, True);
        saver_suspended_ = true;
    }
    cover_other_monitors();
    for (SDL_Window* w : ours) quiet_crossings(x_window_of(w));
    // A motion reported where the pointer already was is no move.
    if (const auto at = pointer_on_root(*desktop_)) cover_pointer_at_ = *at;
    // SDL grabs the pointer for a click and lets go of everything after it.
    const char* auto_capture = SDL_GetHint(SDL_HINT_MOUSE_AUTO_CAPTURE);
    auto_capture_before_ = auto_capture ? auto_capture : "";
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    XFlush(display);
}

void ScreenHold::cover_other_monitors() {
    Display* display = desktop_->display;
    const int screen = DefaultScreen(display);
    covered_ = other_monitors(*desktop_);
    for (const Monitor& m : covered_) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, screen);
        attributes.cursor = blank_cursor_;
        attributes.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
        const Window cover = XCreateWindow(display, RootWindow(display, screen), m.x, m.y,
                                           static_cast<unsigned>(m.width), static_cast<unsigned>(m.height), 0,
                                           CopyFromParent, InputOutput, CopyFromParent,
                                           CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
        XMapRaised(display, cover);
        covers_.push_back(cover);
    }
}

void ScreenHold::uncover() {
    for (const unsigned long cover : covers_) XDestroyWindow(desktop_->display, cover);
    covers_.clear();
    covered_.clear();
}

bool ScreenHold::follow_monitors() {
    if (other_monitors(*desktop_) == covered_) return false;
    // The new covers go up first and the old ones after, so that nothing shows between.
    std::vector<unsigned long> old;
    old.swap(covers_);
    cover_other_monitors();
    for (const unsigned long cover : old) XDestroyWindow(desktop_->display, cover);
    return true;
}

bool ScreenHold::end() {
    if (!active()) return false;
    SDL_Window* window = window_;
    window_ = nullptr;
    if (!desktop_) {
        SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
        SDL_SetWindowGrab(window, SDL_FALSE);
        return false;
    }
    Display* display = desktop_->display;
    const bool held_down = input_held_down();
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    keyboard_held_ = pointer_held_ = false;
    if (held_down) linger();
    restore_crossings();
    uncover();
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, auto_capture_before_.empty() ? nullptr : auto_capture_before_.c_str());
    if (saver_suspended_) {
        XScreenSaverSuspend(display, False);
        saver_suspended_ = false;
    }
    bool to_another_program = false;
    give_focus_back(&to_another_program);
    XFlush(display);
    xwindow_ = 0;
    return to_another_program;
}

void ScreenHold::give_focus_back(bool* to_another_program) {
    if (focus_before_ours_) return;
    Display* display = desktop_->display;
    // The focus as it was: another program's window (if it is still there and shown), or
    // the pointer root or nothing, as the desktop had it.
    ErrorTrap trap(display);
    XSetInputFocus(display, focus_before_, RevertToPointerRoot, CurrentTime);
    *to_another_program = !trap.caught();
}

void ScreenHold::quiet_crossings(unsigned long xwindow) {
    if (!xwindow) return;
    for (const auto& [quiet, mask] : quieted_) {
        if (quiet == xwindow) return;
    }
    Display* display = desktop_->display;
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return;
    quieted_.emplace_back(xwindow, attributes.your_event_mask);
    XSelectInput(display, xwindow, attributes.your_event_mask & ~kCrossingEvents);
}

void ScreenHold::restore_crossings() {
    if (quieted_.empty()) return;
    // Some (the password dialog) are gone by now.
    ErrorTrap trap(desktop_->display);
    for (const auto& [xwindow, mask] : quieted_) XSelectInput(desktop_->display, xwindow, mask);
    quieted_.clear();
}

bool ScreenHold::input_held_down() const {
    Display* display = desktop_->display;
    Window root = None;
    Window child = None;
    int root_x = 0;
    int root_y = 0;
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y, &buttons) &&
        (buttons & kButtons) != 0) {
        return true;
    }
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return std::any_of(std::begin(keys), std::end(keys), [](char bits) { return bits != 0; });
}

void ScreenHold::linger() {
    if (!linger_display_) return;
    // Ours let go first (one client cannot take what another holds); owner events off:
    // every key and button goes to this connection, which reads none of them.
    XSync(desktop_->display, False);
    const Window root = DefaultRootWindow(linger_display_);
    const bool keyboard = XGrabKeyboard(linger_display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                          GrabSuccess;
    const bool pointer = XGrabPointer(linger_display_, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    if (!keyboard && !pointer) return;
    linger_since_ms_ = SDL_GetTicks64();
    last_linger_check_ms_ = linger_since_ms_;
}

void ScreenHold::keep_linger() {
    if (!lingering()) return;
    const Uint64 now = SDL_GetTicks64();
    if (now - last_linger_check_ms_ < kLingerCheckMs) return;
    last_linger_check_ms_ = now;
    if (now - linger_since_ms_ < kLingerMs && input_held_down()) return;
    end_linger();
}

void ScreenHold::end_linger() {
    if (!lingering()) return;
    linger_since_ms_ = 0;
    XUngrabKeyboard(linger_display_, CurrentTime);
    XUngrabPointer(linger_display_, CurrentTime);
    XSync(linger_display_, True);  // the input it was sent meanwhile goes unread
}

void ScreenHold::window_going(SDL_Window* window) {
    if (!active() || !desktop_) return;
    const Window xwindow = x_window_of(window);
    Display* display = desktop_->display;
    Window focus = None;
    int revert = RevertToNone;
    XGetInputFocus(display, &focus, &revert);
    if (xwindow == None || focus != xwindow || xwindow == xwindow_) return;
    ErrorTrap trap(display);
    XSetInputFocus(display, xwindow_, RevertToParent, CurrentTime);
}

void ScreenHold::grabs_dropped() {
    if (!active()) return;
    keyboard_held_ = pointer_held_ = false;
    last_try_ms_ = 0;
}

std::optional<Uint32> ScreenHold::retry_in_ms() const {
    if (lingering()) {
        const Uint64 since = SDL_GetTicks64() - last_linger_check_ms_;
        return static_cast<Uint32>(since >= kLingerCheckMs ? 0 : kLingerCheckMs - since);
    }
    if (!active() || (keyboard_held_ && pointer_held_)) return std::nullopt;
    const Uint64 since = SDL_GetTicks64() - last_try_ms_;
    return static_cast<Uint32>(since >= kGrabRetryMs ? 0 : kGrabRetryMs - since);
}

void ScreenHold::keep(const std::vector<SDL_Window*>& above) {
    keep_linger();
    if (!active()) return;
    const Uint64 now = SDL_GetTicks64();
    if (!desktop_) {
        // SDL's grabs take hold once the window has the focus; it keeps them itself.
        if (!keyboard_held_) {
            SDL_SetWindowInputFocus(window_);
            SDL_SetWindowGrab(window_, SDL_TRUE);
            SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
            keyboard_held_ = pointer_held_ = true;
        }
        return;
    }
    above_.clear();
    for (SDL_Window* w : above) {
        if (const Window x = x_window_of(w)) {
            above_.push_back(x);
            quiet_crossings(x);
        }
    }
    if (focus_lost_) take_focus_back();
    if (last_restack_ms_ == 0 || now - last_restack_ms_ >= kRestackMs) {
        last_restack_ms_ = now;
        const bool recovered = follow_monitors();
        restack(above, recovered);
    }
    if ((!keyboard_held_ || !pointer_held_) && (last_try_ms_ == 0 || now - last_try_ms_ >= kGrabRetryMs)) {
        last_try_ms_ = now;
        take_grabs();
    }
}

void ScreenHold::take_grabs() {
    Display* display = desktop_->display;
    if (!keyboard_held_) {
        keyboard_held_ = XGrabKeyboard(display, xwindow_, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                         GrabSuccess;
    }
    if (!pointer_held_) {
        // Owner events: a click on our password dialog goes to the dialog; anything else
        // comes to the full-screen window.
        constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        pointer_held_ = XGrabPointer(display, xwindow_, True, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                                     CurrentTime) == GrabSuccess;
    }
}

bool ScreenHold::is_ours(unsigned long xwindow) const {
    return xwindow == xwindow_ || std::find(above_.begin(), above_.end(), xwindow) != above_.end() ||
           std::find(covers_.begin(), covers_.end(), xwindow) != covers_.end();
}

void ScreenHold::take_focus_back() {
    focus_lost_ = false;
    Display* display = desktop_->display;
    Window focus = None;
    int revert = RevertToNone;
    XGetInputFocus(display, &focus, &revert);
    if (is_ours(focus)) return;
    // Before SDL hears of the loss (it waits a moment), so that it never lets go of the grabs.
    const Window target = above_.empty() ? xwindow_ : above_.front();
    ErrorTrap trap(display);
    XSetInputFocus(display, target, RevertToParent, CurrentTime);
}

bool ScreenHold::something_over_us(const std::vector<unsigned long>& ours_top_first) const {
    Display* display = desktop_->display;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return true;
    // Children come bottom first: anything shown above the lowest of ours that is not ours
    // lies over the display.
    bool over = false;
    bool past_ours = false;
    ErrorTrap trap(display);
    for (unsigned i = 0; i < count && !over; ++i) {
        const bool ours = std::find(ours_top_first.begin(), ours_top_first.end(), children[i]) !=
                              ours_top_first.end() ||
                          std::find(covers_.begin(), covers_.end(), children[i]) != covers_.end();
        if (ours) {
            past_ours = true;
            continue;
        }
        if (!past_ours) continue;
        XWindowAttributes attributes{};
        over = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (children) XFree(children);
    return over;
}

void ScreenHold::restack(const std::vector<SDL_Window*>& above, bool force) {
    Display* display = desktop_->display;
    std::vector<unsigned long> order;
    for (SDL_Window* w : above) {
        if (const Window x = x_window_of(w)) order.push_back(x);
    }
    order.push_back(xwindow_);
    if (!force && !something_over_us(order)) return;
    // The top one goes to the top of everything, the rest in order right under it, and the
    // covers under the full-screen window: a monitor that grew to overlap the screen shows
    // the photos where they lie and black around them.
    std::vector<Window> stack(order.begin(), order.end());
    stack.insert(stack.end(), covers_.begin(), covers_.end());
    XRaiseWindow(display, stack.front());
    if (stack.size() > 1) XRestackWindows(display, stack.data(), static_cast<int>(stack.size()));
    XFlush(display);
}

std::optional<CoverPointer> ScreenHold::x_event(const SDL_SysWMmsg* message) {
    if (!active() || !desktop_ || !message || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& event = message->msg.x11.event;
    if ((event.type == FocusIn || event.type == FocusOut) && is_ours(event.xfocus.window)) {
        // Whoever let go of the keyboard (SDL, mostly) let go of the pointer with it.
        if (event.xfocus.mode == NotifyUngrab) grabs_dropped();
        if (event.type == FocusOut && (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed)) {
            focus_lost_ = true;
        }
        return std::nullopt;
    }
    if (std::find(covers_.begin(), covers_.end(), event.xany.window) == covers_.end()) return std::nullopt;
    switch (event.type) {
        case MotionNotify: {
            const RootPoint at{event.xmotion.x_root, event.xmotion.y_root};
            if (at.x == cover_pointer_at_.x && at.y == cover_pointer_at_.y) return std::nullopt;
            cover_pointer_at_ = at;
            return CoverPointer{CoverPointer::Kind::Move, 0, at};
        }
        case ButtonPress:
        case ButtonRelease:
            return CoverPointer{
                event.type == ButtonPress ? CoverPointer::Kind::ButtonDown : CoverPointer::Kind::ButtonUp,
                event.xbutton.button, RootPoint{event.xbutton.x_root, event.xbutton.y_root}};
        default: return std::nullopt;
    }
}

}  // namespace win16::sdl
