// While the full-screen window is shown it holds the X display: the window stays above
// every other program's windows, the other monitors are covered in black (looked at again
// every second, so that one plugged in or resized meanwhile is covered too), the keyboard and
// pointer are grabbed (taken again whenever SDL lets them go, tried every 100 ms while
// another program holds them), and the X server's screen saver and DPMS timers wait. When it
// hides, the desktop is given back as it was: grabs released, the timers running again, the
// keyboard focus where it was.
//
// SDL knows nothing of these grabs (its own would send every click to the full-screen
// window, the password dialog's too, and give up after five seconds of trying), but it
// releases the pointer and keyboard whenever one of its windows gains or loses the focus,
// and after every click when it captures the mouse for one (which it must not, meanwhile).
// The X server says so (focus events of an ungrab), and the next keep() takes them again;
// the focus, when another program takes it, comes back to us at once, before SDL acts on it.
// SDL also lets go whenever the pointer enters one of its windows, and a grab of ours makes
// such an entry when the pointer lies over another of our windows: while the hold lasts, our
// windows are told of no pointer crossings.
//
// A key or button that wakes the screen is still held when the hold ends: the keyboard and
// pointer are kept, on a connection of the hold's own that SDL cannot let go of, until
// nothing is held (at most a few seconds), so that its release reaches no other program.
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/x_desktop.h"

namespace win16::sdl {

// A pointer event on one of the black windows over the other monitors.
struct CoverPointer {
    enum class Kind { Move, ButtonDown, ButtonUp };
    Kind kind = Kind::Move;
    unsigned button = 0;  // X's numbering: 1 left, 2 middle, 3 right, 4 and up the wheel
    RootPoint at;
};

class ScreenHold {
public:
    // Without an X desktop (SDL on another video driver) only SDL's own grabs are there.
    explicit ScreenHold(const XDesktop* desktop);
    ~ScreenHold();
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

    // Just before the full-screen window is mapped: the keyboard focus is remembered (it
    // belongs to another program unless it is on one of `ours`), the screen saver waits and
    // the other monitors go black. The grabs come at the next keep().
    void begin(SDL_Window* full_screen, const std::vector<SDL_Window*>& ours);
    // The full-screen window was hidden: true when the keyboard focus went back to another
    // program's window, which our windows must then leave alone.
    bool end();
    bool active() const { return window_ != nullptr; }
    // Ends the hold and frees what it keeps on the X server, before SDL closes it.
    void close();

    // Takes the grabs not held (at most every 100 ms), takes the focus back and, once a
    // second, puts our windows back on top of whatever another program raised over them.
    // `above` are our windows shown over the full-screen one, top first: the top one gets
    // the focus.
    void keep(const std::vector<SDL_Window*>& above);
    // One of our windows over the full-screen one (the password dialog) is about to be
    // hidden or destroyed: the keyboard focus, when it has it, goes to the full-screen window
    // first, so that the focus never falls back to another program (a window manager gives
    // it to one of its windows) for a moment.
    void window_going(SDL_Window* window);
    // SDL let go of the keyboard and pointer: take them again at the next keep().
    void grabs_dropped();
    // When keep() must run again because a grab is still missing, or to see whether the
    // keys and buttons held at the end have been let go.
    std::optional<Uint32> retry_in_ms() const;
    // Whether the keyboard and pointer are still kept after the end for a held key or button.
    bool lingering() const { return linger_since_ms_ != 0; }

    // Every X event SDL reads while the hold lasts: what it says of our grabs and focus,
    // and the pointer input on a cover window (which SDL does not know).
    std::optional<CoverPointer> x_event(const SDL_SysWMmsg* message);

private:
    void take_grabs();
    // Puts ours back on top when another program's window lies over them, or always: `force`.
    void restack(const std::vector<SDL_Window*>& above, bool force = false);
    bool something_over_us(const std::vector<unsigned long>& ours_top_first) const;
    void cover_other_monitors();
    // Covers the monitors anew when they are no longer those covered; true when it did.
    bool follow_monitors();
    void uncover();
    void give_focus_back(bool* to_another_program);
    bool is_ours(unsigned long xwindow) const;
    void take_focus_back();
    void quiet_crossings(unsigned long xwindow);
    void restore_crossings();
    bool input_held_down() const;
    void linger();
    void keep_linger();
    void end_linger();

    const XDesktop* desktop_;
    SDL_Window* window_ = nullptr;
    unsigned long xwindow_ = 0;
    bool keyboard_held_ = false;
    bool pointer_held_ = false;
    bool saver_suspended_ = false;
    bool saver_can_suspend_ = false;
    Uint64 last_try_ms_ = 0;
    Uint64 last_restack_ms_ = 0;
    std::vector<unsigned long> covers_;
    std::vector<Monitor> covered_;      // the monitors covers_ stand over, in the same order
    std::vector<unsigned long> above_;  // ours over the full-screen window, top first
    bool focus_lost_ = false;
    std::string auto_capture_before_;
    RootPoint cover_pointer_at_;  // where the pointer was last seen over a cover
    unsigned long blank_cursor_ = 0;
    unsigned long focus_before_ = 0;
    bool focus_before_ours_ = true;
    // Our windows told of no pointer crossings, with the events they asked for before.
    std::vector<std::pair<unsigned long, long>> quieted_;
    _XDisplay* linger_display_ = nullptr;  // the hold's own connection, for the grabs after the end
    Uint64 linger_since_ms_ = 0;
    Uint64 last_linger_check_ms_ = 0;
};

}  // namespace win16::sdl
