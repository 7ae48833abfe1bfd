#include "host/sdl/native_windows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include <SDL2/SDL_syswm.h>

#include "host/sdl/surface_pixels.h"
#include "host/sdl/x_window_manager.h"
#include "win16/inspect.h"
#include "win16/presentation.h"
#include "win16/user.h"
#include "win16/window_pixels.h"

namespace win16::sdl {

namespace {

const XDesktop* hit_test_desktop = nullptr;

// How long the desktop's own minimise or restore waits for the program to take it.
constexpr Uint64 kDesktopCommandMs = 1000;

SDL_HitTestResult hit_test(SDL_Window*, const SDL_Point* point, void* data) {
    // Our window manager knows where its caption is; the desktop moves the window by it.
    const HWND hwnd(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(data)));
    const auto info = inspect::window(hwnd);
    // A minimised window is its icon, all caption to our window manager: a click opens its
    // system menu and a double click restores it, so the clicks are the program's.
    if (!info || info->minimized) return SDL_HITTEST_NORMAL;
    const int sx = info->outer.left + point->x;
    const int sy = info->outer.top + point->y;
    const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(sx), static_cast<WORD>(sy)));
    if (hit != HTCAPTION) return SDL_HITTEST_NORMAL;
    // Where no window manager runs, no one would answer SDL's request to move: the press
    // goes to our own move tracking, which moves the window as Windows did.
    if (hit_test_desktop && !window_manager_running(hit_test_desktop->display)) return SDL_HITTEST_NORMAL;
    return SDL_HITTEST_DRAGGABLE;
}

unsigned long x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

// _NET_WM_ICON's form of an icon: width, height, then its pixels.
std::vector<unsigned long> net_wm_icon(HICON icon) {
    const inspect::IconPixels pixels = inspect::icon_pixels(icon);
    std::vector<unsigned long> out;
    if (pixels.argb.empty()) return out;
    out.push_back(static_cast<unsigned long>(pixels.width));
    out.push_back(static_cast<unsigned long>(pixels.height));
    out.insert(out.end(), pixels.argb.begin(), pixels.argb.end());
    return out;
}

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

SDL_SystemCursor system_cursor_of(const std::string& shape) {
    if (shape == "wait") return SDL_SYSTEM_CURSOR_WAIT;
    if (shape == "ibeam") return SDL_SYSTEM_CURSOR_IBEAM;
    if (shape == "cross") return SDL_SYSTEM_CURSOR_CROSSHAIR;
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

NativeWindows::NativeWindows(int screen_width, int screen_height, const XDesktop* desktop)
    : screen_width_(screen_width), screen_height_(screen_height), desktop_(desktop), hold_(desktop) {
    hit_test_desktop = desktop_;
    if (desktop_) {
        outline_ = std::make_unique<DragOutline>(desktop_->display);
        origin_ = POINT{static_cast<std::int16_t>(desktop_->primary.x), static_cast<std::int16_t>(desktop_->primary.y)};
    }
}

NativeWindows::~NativeWindows() { close(); }

void NativeWindows::close() {
    hold_.close();
    outline_.reset();
    for (auto& [key, native] : natives_) {
        SDL_DestroyWindow(native.window);
    }
    natives_.clear();
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
}

NativeWindows::Native& NativeWindows::create_native(HWND hwnd, const RECT& outer, bool full_screen, bool unmanaged,
                                                    HICON icon) {
    // Only an override-redirect window given the focus covers every other window and keeps
    // both grabs under a window manager. Pop-ups without a caption (menus) are not the
    // desktop's to manage either; windows with a caption are.
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, unmanaged ? "1" : "0");
    const int width = std::max(1, outer.right - outer.left);
    const int height = std::max(1, outer.bottom - outer.top);
    SDL_Window* window = SDL_CreateWindow("", origin_.x + outer.left, origin_.y + outer.top, width, height,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    Native& native = natives_[hwnd.value];
    native.window = window;
    native.full_screen = full_screen;
    native.unmanaged = unmanaged;
    native.placed = outer;
    if (window && desktop_) {
        if (const unsigned long x_window = x_window_of(window)) {
            set_window_hints(desktop_->display, x_window, net_wm_icon(icon));
        }
    }
    // No desktop moves a window it does not manage, and SDL's attempt lets go of our grabs
    // (the password dialog over the locked screen): our own move tracking moves those.
    if (window && !unmanaged) {
        SDL_SetWindowHitTest(window, hit_test, reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd.value)));
    }
    return native;
}

void NativeWindows::place(Native& native, const RECT& outer) {
    if (same_rect(native.placed, outer)) return;
    SDL_SetWindowPosition(native.window, origin_.x + outer.left, origin_.y + outer.top);
    SDL_SetWindowSize(native.window, std::max(1, outer.right - outer.left), std::max(1, outer.bottom - outer.top));
    native.placed = outer;
}

// Converts only what GDI says changed since the last paint, straight into the window's
// surface, and hands the desktop only those rectangles; all of it when the window's native
// pixels may be stale or gone.
void NativeWindows::paint(Native& native, const inspect::WindowInfo& window) {
    const gdi::Surface* surface = user::window_surface(window.hwnd);
    if (!surface) return;
    SDL_Surface* target = SDL_GetWindowSurface(native.window);
    if (!target) {
        native.repaint_whole = true;
        return;
    }
    const gdi::SurfaceChanges changes = gdi::take_surface_changes(surface);
    const bool whole = changes.whole || native.repaint_whole || target != native.painted_surface ||
                       target->w != native.painted_w || target->h != native.painted_h ||
                       !same_rect(native.painted_at, window.outer);
    const gdi::SurfacePixels pixels = gdi::surface_pixels(surface);
    const int width = std::min(pixels.width, target->w);
    const int height = std::min(pixels.height, target->h);
    upload_.clear();
    if (whole) {
        upload_.push_back(SDL_Rect{0, 0, width, height});
    } else {
        for (const gdi::PixelRect& r : changes.rects) {
            const int right = std::min(r.right, width);
            const int bottom = std::min(r.bottom, height);
            if (right > r.left && bottom > r.top) {
                upload_.push_back(SDL_Rect{r.left, r.top, right - r.left, bottom - r.top});
            }
        }
    }
    native.repaint_whole = false;
    native.painted_surface = target;
    native.painted_at = window.outer;
    native.painted_w = target->w;
    native.painted_h = target->h;
    if (upload_.empty()) return;

    const std::array<std::uint32_t, 256> colors = pixels.bytes_per_pixel == 1 ? gdi::index_colors()
                                                                              : std::array<std::uint32_t, 256>{};
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (const SDL_Rect& r : upload_) {
        const gdi::PixelRect rect{r.x, r.y, r.x + r.w, r.y + r.h};
        const auto pitch = static_cast<std::size_t>(target->pitch);
        auto* at = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(r.y) * pitch +
                   static_cast<std::size_t>(r.x) * target->format->BytesPerPixel;
        if (direct) {
            convert_rect(pixels, rect, colors, at, pitch);
        } else {
            scratch_.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
            auto* rows = reinterpret_cast<std::uint8_t*>(scratch_.data());
            convert_rect(pixels, rect, colors, rows, static_cast<std::size_t>(r.w) * 4);
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, scratch_.data(), r.w * 4, target->format->format, at,
                              target->pitch);
        }
        painted_.pixels += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (whole) {
        SDL_UpdateWindowSurface(native.window);
    } else {
        SDL_UpdateWindowSurfaceRects(native.window, upload_.data(), static_cast<int>(upload_.size()));
    }
    ++painted_.uploads;
    if (whole) ++painted_.whole_uploads;
    painted_.rects += upload_.size();
}

void NativeWindows::show(Native& native) {
    // The pointer's real place first: the desktop tells a window mapped under the pointer
    // where the pointer is, and that must not count as a move when the pointer is at rest.
    // Over another monitor SDL puts it at the nearest pixel of ours.
    if (const auto at = pointer()) {
        user::note_pointer_position(POINT{static_cast<std::int16_t>(std::clamp<int>(at->x, 0, screen_width_ - 1)),
                                          static_cast<std::int16_t>(std::clamp<int>(at->y, 0, screen_height_ - 1))});
    }
    if (native.full_screen) hold_.begin(native.window, all_windows());
    SDL_ShowWindow(native.window);
    native.shown = true;
}

void NativeWindows::hide(Native& native) {
    // The hold first: it hands a held waking key or button on before the window goes (the
    // X server lets go of a grab whose window is hidden).
    if (native.full_screen) {
        leave_focus_ = hold_.end();
    } else {
        hold_.window_going(native.window);
    }
    SDL_HideWindow(native.window);
    native.shown = false;
}

std::vector<SDL_Window*> NativeWindows::all_windows() const {
    std::vector<SDL_Window*> all;
    for (const auto& [key, native] : natives_) {
        if (native.window) all.push_back(native.window);
    }
    return all;
}

void NativeWindows::sync_cursor() {
    const inspect::CursorInfo cursor = inspect::cursor();
    SDL_ShowCursor(cursor.visible ? SDL_ENABLE : SDL_DISABLE);
    const int kind = static_cast<int>(system_cursor_of(cursor.shape));
    if (kind == cursor_kind_) return;
    SDL_Cursor* next = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(kind));
    if (!next) return;
    SDL_SetCursor(next);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = next;
    cursor_kind_ = kind;
}

void NativeWindows::sync() {
    const std::vector<inspect::WindowInfo> windows = inspect::top_level_windows();

    // Native windows whose window is gone go too.
    for (auto it = natives_.begin(); it != natives_.end();) {
        bool alive = false;
        for (const auto& w : windows) alive = alive || w.hwnd.value == it->first;
        if (alive) {
            ++it;
        } else {
            if (!it->second.full_screen) hold_.window_going(it->second.window);
            SDL_DestroyWindow(it->second.window);
            // A full-screen window destroyed while shown gives the desktop back as hiding does.
            if (it->second.shown && it->second.full_screen) leave_focus_ = hold_.end();
            it = natives_.erase(it);
        }
    }

    const auto covers_screen = [this](const inspect::WindowInfo& w) {
        return (w.style & WS_POPUP) != 0 && w.outer.left <= 0 && w.outer.top <= 0 && w.outer.right >= screen_width_ &&
               w.outer.bottom >= screen_height_;
    };
    // Windows shown over a shown full-screen window (the password dialog) are not the
    // desktop's to manage either: it would stack them under the full-screen window.
    std::size_t full_screen_at = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].visible && covers_screen(windows[i])) {
            full_screen_at = i;
            break;
        }
    }

    // Bottom to top, so that the desktop stacks them as we do.
    for (std::size_t i = windows.size(); i-- > 0;) {
        const inspect::WindowInfo* w = &windows[i];
        auto found = natives_.find(w->hwnd.value);
        if (!w->visible) {
            if (found != natives_.end() && found->second.shown) hide(found->second);
            continue;
        }
        const bool popup = (w->style & WS_POPUP) != 0;
        const bool full_screen = covers_screen(*w);
        const bool unmanaged = (popup && (w->style & WS_CAPTION) != WS_CAPTION) || i < full_screen_at;
        if (found != natives_.end() && found->second.unmanaged != unmanaged) {
            // The desktop manages a window or not from its creation on: it is made anew.
            SDL_DestroyWindow(found->second.window);
            natives_.erase(found);
            found = natives_.end();
        }
        Native& native = found != natives_.end()
                             ? found->second
                             : create_native(w->hwnd, w->outer, full_screen, unmanaged, program_icon(windows, *w));
        if (!native.window) continue;
        if (!sync_iconified(native, *w)) place(native, w->outer);
        // Setting a title sends it to the X server, even the same one again.
        if (std::strcmp(SDL_GetWindowTitle(native.window), w->title.c_str()) != 0) {
            SDL_SetWindowTitle(native.window, w->title.c_str());
        }
        if (w->owner && native.owner != w->owner) {
            auto owner = natives_.find(w->owner.value);
            if (owner != natives_.end() && owner->second.window) {
                SDL_SetWindowModalFor(native.window, owner->second.window);
                native.owner = w->owner;
            }
        }
        if (!native.shown) {
            show(native);
            native.repaint_whole = true;
        }
        paint(native, *w);
    }

    // Stacking follows our z-order: the topmost visible window is raised. Raising may move
    // the desktop's keyboard focus, so the focus is put back on our active window after it.
    // When the full-screen window gave the focus back to another program, the desktop stays
    // as it was before it: none of ours comes up or takes the focus.
    bool refocus = false;
    const auto iconified = [this](HWND hwnd) {
        auto found = natives_.find(hwnd.value);
        return found != natives_.end() && found->second.iconified;
    };
    for (const auto& w : windows) {
        if (!w.visible || iconified(w.hwnd)) continue;
        if (w.hwnd != top_) {
            top_ = w.hwnd;
            auto top = natives_.find(top_.value);
            if (top != natives_.end() && top->second.window && !leave_focus_) SDL_RaiseWindow(top->second.window);
            refocus = true;
        }
        break;
    }
    for (const auto& w : windows) {
        if (!w.active || !w.visible || iconified(w.hwnd) || (w.hwnd == focused_ && !refocus)) continue;
        auto native = natives_.find(w.hwnd.value);
        if (native == natives_.end() || !native->second.window) continue;
        focused_ = w.hwnd;
        if (!leave_focus_) SDL_SetWindowInputFocus(native->second.window);
    }
    leave_focus_ = false;
    sync_cursor();
    sync_outline();

    over_full_screen_.clear();
    for (std::size_t i = 0; hold_.active() && i < full_screen_at; ++i) {
        auto native = natives_.find(windows[i].hwnd.value);
        if (windows[i].visible && native != natives_.end() && native->second.window) {
            over_full_screen_.push_back(native->second.window);
        }
    }
    keep_hold();
}

// Under a window manager a minimised window is the manager's iconified window, in its
// taskbar or window list as every other program's; where none runs it is our icon at the
// foot of the screen. True while the desktop keeps it iconified (it is not placed then, so
// that it comes back where it was).
bool NativeWindows::sync_iconified(Native& native, const inspect::WindowInfo& w) {
    // The program has yet to take the desktop's own minimise or restore: the desktop's
    // state stands meanwhile (a program that refuses it is followed a moment later).
    if (native.desktop_pending_until != 0) {
        if (w.minimized != native.iconified && SDL_GetTicks64() < native.desktop_pending_until) return native.iconified;
        native.desktop_pending_until = 0;
    }
    if (!w.minimized) {
        if (native.iconified) SDL_RestoreWindow(native.window);
        native.iconified = false;
        return false;
    }
    if (native.iconified) return true;
    if (native.unmanaged || !desktop_ || !window_manager_running(desktop_->display)) return false;
    SDL_MinimizeWindow(native.window);
    native.iconified = true;
    return true;
}

std::optional<WPARAM> NativeWindows::iconified_by_desktop(Uint32 native_id, bool iconified, bool minimized) {
    for (auto& [key, native] : natives_) {
        if (!native.window || SDL_GetWindowID(native.window) != native_id) continue;
        if (native.iconified == iconified) return std::nullopt;
        native.iconified = iconified;
        // What the program will be once it has taken a command posted before (the manager
        // going away iconifies and restores every window in a moment).
        const Uint64 now = SDL_GetTicks64();
        const bool will_be_minimized = now < native.desktop_pending_until ? native.desktop_wants_minimized : minimized;
        native.desktop_pending_until = now + kDesktopCommandMs;
        native.desktop_wants_minimized = iconified;
        if (will_be_minimized == iconified) return std::nullopt;
        return iconified ? SC_MINIMIZE : SC_RESTORE;
    }
    return std::nullopt;
}

// A window's own class icon, else the first one among the program's windows: a dialog
// shows the program's icon on the desktop.
HICON NativeWindows::program_icon(const std::vector<inspect::WindowInfo>& windows, const inspect::WindowInfo& w) {
    if (w.class_icon) return w.class_icon;
    for (const auto& other : windows) {
        if (other.class_icon) return other.class_icon;
    }
    return HICON();
}

void NativeWindows::sync_outline() {
    if (!outline_) return;
    const std::optional<RECT> at = inspect::drag_outline();
    if (!at) {
        outline_->hide();
        return;
    }
    outline_->show(origin_.x + at->left, origin_.y + at->top, origin_.x + at->right, origin_.y + at->bottom);
}

HWND NativeWindows::window_of(Uint32 native_id) const {
    for (const auto& [key, native] : natives_) {
        if (native.window && SDL_GetWindowID(native.window) == native_id) return HWND(key);
    }
    return HWND();
}

POINT NativeWindows::origin_of(Uint32 native_id) const {
    for (const auto& [key, native] : natives_) {
        if (native.window && SDL_GetWindowID(native.window) == native_id) {
            return POINT{native.placed.left, native.placed.top};
        }
    }
    return POINT{0, 0};
}

void NativeWindows::repaint_whole(Uint32 native_id) {
    for (auto& [key, native] : natives_) {
        if (native.window && SDL_GetWindowID(native.window) == native_id) native.repaint_whole = true;
    }
}

void NativeWindows::follow_move(Uint32 native_id, int x, int y) {
    for (auto& [key, native] : natives_) {
        if (!native.window || SDL_GetWindowID(native.window) != native_id) continue;
        const int width = native.placed.right - native.placed.left;
        const int height = native.placed.bottom - native.placed.top;
        x -= origin_.x;
        y -= origin_.y;
        if (native.placed.left == x && native.placed.top == y) return;
        native.placed = RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                             static_cast<std::int16_t>(x + width), static_cast<std::int16_t>(y + height)};
        MoveWindow(HWND(key), x, y, width, height, FALSE);
        return;
    }
}

POINT NativeWindows::from_root(int x, int y) const {
    return POINT{static_cast<std::int16_t>(x - origin_.x), static_cast<std::int16_t>(y - origin_.y)};
}

std::optional<POINT> NativeWindows::pointer() const {
    if (desktop_) {
        const auto at = pointer_on_root(*desktop_);
        if (!at) return std::nullopt;
        return from_root(at->x, at->y);
    }
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return from_root(x, y);
}

}  // namespace win16::sdl
