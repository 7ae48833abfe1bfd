// WinHelp and the help window behind it: one window per session, as the help engine was, that
// shows a topic of a compiled help file with its links, a Contents and a Back button.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help_format/help_file.h"
#include "user/controls/control_common.h"
#include "user/controls/scroll_paint.h"
#include "user/controls/system_classes.h"
#include "user/help/help_layout.h"
#include "user/help/help_scroll.h"
#include "user/help/help_viewer.h"
#include "user/window.h"
#include "win16/runtime.h"
#include "win16/user.h"

namespace {

using namespace win16;

constexpr const char* kHelpClass = "win16_help";
constexpr const char* kOwnHelpFile = "WINHELP.HLP";
constexpr int kContentsButton = 1;
constexpr int kBackButton = 2;
constexpr int kButtonBar = 28;
// Pixels for one arrow step; paint also takes it as the height of a line when it skips pieces and
// places underlines.
constexpr int kLineStep = 16;
constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr int kOwnerOffset = 20;
// Back goes this far; older places are forgotten.
constexpr std::size_t kHistoryDepth = 64;

// A topic of a loaded help file. Places share the file they were shown from, so that Back
// returns into a file the Help menu has since left.
struct Place {
    std::shared_ptr<help::HelpFile> file;
    std::filesystem::path path;
    // An index, not a pointer: topics are only ever appended to a loaded file, so places kept in
    // the history stay valid.
    std::size_t topic = 0;
};

// All state of the help window. The layout follows from the shown topic and the window's size and
// must be rebuilt when either changes; the scroll offset and the focused link only make sense
// against the current layout. Layout coordinates count from the top of the topic, and paint and
// link_at convert them with the scroll offset.
struct Viewer {
    HWND window;
    Place shown;
    std::vector<Place> history;
    help::Layout layout;
    bool scroll_bar = false;
    // Pixels of the topic hidden above the pane, from 0 to scroll_limit.
    int scroll = 0;
    // Index into the layout's links, or -1 for none.
    int focused_link = -1;
    help::ScrollPart pressed = help::ScrollPart::None;  // held with the mouse
    int thumb_grab = 0;                                 // where the thumb was taken, from its top
};

// Created by ensure_window and freed when the window gets WM_NCDESTROY, so a reference to the
// Viewer must not be used after its window is destroyed.
std::unique_ptr<Viewer> viewer;

const help::Topic& topic_of(const Place& place) { return place.file->topics[place.topic]; }

// A help file named without a directory lies in the executable's folder, not in the photos
// folder C:\VMR\.
std::optional<std::filesystem::path> help_file_path(const std::string& name) { return resolve_help_file(name); }

// The file as loaded before when Back still holds it, else read anew.
std::shared_ptr<help::HelpFile> load(const std::filesystem::path& path) {
    // Reuse matters beyond speed: show compares file pointers to tell whether a place is the one
    // already shown, and topics added by add_choice_topic live only in the loaded object.
    if (viewer) {
        if (viewer->shown.path == path) return viewer->shown.file;
        for (const Place& place : viewer->history) {
            if (place.path == path) return place.file;
        }
    }
    std::string error;
    auto file = help::load_help_file(path, &error);
    // A file without topics counts as unreadable, because show takes the window title from topic 0
    // and Contents goes there.
    if (!file || file->topics.empty()) return nullptr;
    return std::make_shared<help::HelpFile>(std::move(*file));
}

// The text and its scroll bar, below the button bar.
RECT pane(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    r.top = static_cast<std::int16_t>(std::min<int>(r.bottom, kButtonBar));
    return r;
}

RECT text_area(const Viewer& v) {
    RECT r = pane(v.window);
    // Never moves left of the area's own left edge, even in a window narrower than the bar.
    if (v.scroll_bar) r.right = static_cast<std::int16_t>(std::max<int>(r.left, r.right - controls::kScrollWidth));
    return r;
}

int scroll_limit(const Viewer& v) {
    const RECT area = text_area(v);
    // Zero when the whole topic fits.
    return std::max(0, v.layout.height - (area.bottom - area.top));
}

help::ScrollBar scroll_bar_of(const Viewer& v) {
    return help::scroll_bar_in(pane(v.window), v.scroll, scroll_limit(v));
}

// A topic taller than the window is laid out beside a scroll bar.
void relayout(Viewer& v) {
    const RECT whole = pane(v.window);
    HDC dc = GetDC(v.window);
    const help::Topic& topic = topic_of(v.shown);
    // The first pass takes the full width to learn whether the topic fits; only one that is too
    // tall is laid out again in the narrower space. The flag must be set before scroll_limit is
    // called, since the text area depends on it.
    v.layout = help::lay_out(dc, topic, whole.right - whole.left);
    v.scroll_bar = v.layout.height > whole.bottom - whole.top;
    if (v.scroll_bar) v.layout = help::lay_out(dc, topic, whole.right - whole.left - controls::kScrollWidth);
    ReleaseDC(v.window, dc);
    // A larger window or a shorter layout may have lowered the limit below the old offset.
    v.scroll = std::clamp(v.scroll, 0, scroll_limit(v));
}

// Every change of topic passes through here. `remember` puts the place being left on the history,
// unless the new place is the same one or nothing was shown yet. A topic index outside the file,
// such as a bad link target, is ignored and leaves the window as it is.
void show(Viewer& v, Place place, bool remember) {
    if (!place.file || place.topic >= place.file->topics.size()) return;
    const bool same = place.file == v.shown.file && place.topic == v.shown.topic;
    if (remember && v.shown.file && !same) {
        v.history.push_back(v.shown);
        // Past the limit the oldest place goes, at the front; Back takes from the end.
        if (v.history.size() > kHistoryDepth) v.history.erase(v.history.begin());
    }
    v.shown = std::move(place);
    v.scroll = 0;
    v.focused_link = -1;
    // The caption is the title of the file's first topic, whichever topic is shown.
    SetWindowText(v.window, v.shown.file->topics[0].title.c_str());
    relayout(v);
    // Evaluated after the history has been pushed to or popped from, so the button matches what
    // Back can do now.
    EnableWindow(GetDlgItem(v.window, kBackButton), !v.history.empty());
    InvalidateRect(v.window, nullptr, TRUE);
}

void show_topic(Viewer& v, std::size_t topic, bool remember) {
    show(v, Place{v.shown.file, v.shown.path, topic}, remember);
}

// Only the pane is drawn again: what is scrolled stays below the button bar.
void scroll_to(Viewer& v, int position) {
    // Callers may pass positions beyond either end; the limits are applied here alone. An
    // unchanged position causes no repaint.
    const int next = std::clamp(position, 0, scroll_limit(v));
    if (next == v.scroll) return;
    v.scroll = next;
    const RECT area = pane(v.window);
    InvalidateRect(v.window, &area, FALSE);
}

void vertical_scroll(Viewer& v, WPARAM code, LPARAM lParam) {
    const RECT area = text_area(v);
    // A page is one step less than the visible height, so some text stays in view: 200 pixels
    // scroll by 184. In a very low window it is still one full step.
    const int page = std::max(kLineStep, area.bottom - area.top - kLineStep);
    switch (code) {
        case SB_LINEUP: scroll_to(v, v.scroll - kLineStep); break;
        case SB_LINEDOWN: scroll_to(v, v.scroll + kLineStep); break;
        case SB_PAGEUP: scroll_to(v, v.scroll - page); break;
        case SB_PAGEDOWN: scroll_to(v, v.scroll + page); break;
        case SB_TOP: scroll_to(v, 0); break;
        case SB_BOTTOM: scroll_to(v, scroll_limit(v)); break;
        case SB_THUMBPOSITION:
        // The thumb's position comes in the low word of lParam, as Win16 sends it.
        case SB_THUMBTRACK: scroll_to(v, LOWORD(lParam)); break;
        default: break;
    }
}

void paint(HWND hwnd, const Viewer& v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT area = text_area(v);
    // Scrolling invalidates without erasing, so the old text has to be covered here.
    controls::fill(dc, area, controls::color(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // Client position of the topic's top: with the pane at 28 and 40 pixels scrolled away, a piece
    // at 50 is drawn at 28 - 40 + 50 = 38.
    const int top = area.top - v.scroll;
    for (const help::PlacedText& piece : v.layout.pieces) {
        const int y = top + piece.y;
        // Pieces wholly above or below the pane are skipped; one cut by the top edge is still
        // drawn, and the button bar painted later covers the excess.
        if (y + kLineStep < area.top || y >= area.bottom) continue;
        // Jumps are green and underlined, as the help engine showed them.
        const COLORREF ink = piece.link >= 0 ? RGB(0, 128, 0) : controls::color(COLOR_WINDOWTEXT);
        SetTextColor(dc, ink);
        TextOut(dc, piece.x, y, piece.text.c_str(), static_cast<int>(piece.text.size()));
        if (piece.link >= 0) {
            const int w = LOWORD(GetTextExtent(dc, piece.text.c_str(), static_cast<int>(piece.text.size())));
            controls::hline(dc, piece.x, piece.x + w, y + kLineStep - 2, ink);
        }
    }
    if (v.focused_link >= 0 && v.focused_link < static_cast<int>(v.layout.links.size())) {
        // Each box is copied, so shifting it to client coordinates leaves the layout unchanged.
        for (RECT box : v.layout.links[static_cast<std::size_t>(v.focused_link)].boxes) {
            box.top = static_cast<std::int16_t>(box.top + top);
            box.bottom = static_cast<std::int16_t>(box.bottom + top);
            controls::draw_focus_rect(dc, box);
        }
    }
    // The button bar and the scroll bar last, over any line cut at the top of the text.
    const RECT bar{0, 0, client.right, static_cast<std::int16_t>(std::min<int>(client.bottom, kButtonBar))};
    controls::fill(dc, bar, controls::color(COLOR_BTNFACE));
    controls::hline(dc, 0, client.right, bar.bottom - 1, controls::color(COLOR_WINDOWFRAME));
    if (v.scroll_bar) help::paint_scroll_bar(dc, scroll_bar_of(v), v.pressed);
    EndPaint(hwnd, &ps);
}

// The reverse of the shift in paint: a click at 38 with the pane at 28 and 40 scrolled away looks
// at 50 in the layout. Points outside the text area are turned down first, so a link scrolled
// under the button bar cannot be hit.
int link_at(const Viewer& v, POINT p) {
    const RECT area = text_area(v);
    if (!controls::inside(area, p)) return -1;
    const int y = p.y - area.top + v.scroll;
    for (std::size_t i = 0; i < v.layout.links.size(); ++i) {
        for (const RECT& box : v.layout.links[i].boxes) {
            if (p.x >= box.left && p.x < box.right && y >= box.top && y < box.bottom) return static_cast<int>(i);
        }
    }
    return -1;
}

// Accepts the -1 that link_at and an unset focus give, and does nothing. The target is passed by
// value, because showing the topic replaces the links it was read from.
void follow(Viewer& v, int link) {
    if (link < 0 || link >= static_cast<int>(v.layout.links.size())) return;
    show_topic(v, v.layout.links[static_cast<std::size_t>(link)].target, true);
}

void back(Viewer& v) {
    if (v.history.empty()) return;
    // Taken off the history before show runs, so that the Back button is enabled by what remains.
    // Nothing is remembered here; otherwise Back would swing between the same two places.
    Place previous = std::move(v.history.back());
    v.history.pop_back();
    show(v, std::move(previous), false);
}

void redraw_scroll_bar(const Viewer& v) {
    const RECT r = help::bar_rect(scroll_bar_of(v));
    InvalidateRect(v.window, &r, FALSE);
}

// A press on the scroll bar: an arrow or the track scrolls at once, the thumb is dragged
// until the button comes up.
bool press_scroll_bar(Viewer& v, POINT p) {
    // Returns whether the press belonged to the bar; if not, the caller looks for a link at the
    // point.
    if (!v.scroll_bar) return false;
    const help::ScrollBar bar = scroll_bar_of(v);
    const help::ScrollPart part = help::part_at(bar, p);
    if (part == help::ScrollPart::None) return false;
    // With the mouse captured, movement and release outside the window still arrive here;
    // release_scroll_bar gives the capture back.
    SetCapture(v.window);
    v.pressed = part;
    switch (part) {
        case help::ScrollPart::LineUp: vertical_scroll(v, SB_LINEUP, 0); break;
        case help::ScrollPart::LineDown: vertical_scroll(v, SB_LINEDOWN, 0); break;
        case help::ScrollPart::PageUp: vertical_scroll(v, SB_PAGEUP, 0); break;
        case help::ScrollPart::PageDown: vertical_scroll(v, SB_PAGEDOWN, 0); break;
        // Keeping the offset stops the thumb from jumping to the pointer: taken at 65 with its top
        // at 60, the grab is 5, and a pointer at 75 puts the top at 70.
        case help::ScrollPart::Thumb: v.thumb_grab = p.y - bar.thumb.top; break;
        case help::ScrollPart::None: break;
    }
    redraw_scroll_bar(v);
    return true;
}

void drag_thumb(Viewer& v, POINT p) {
    if (v.pressed != help::ScrollPart::Thumb) return;
    scroll_to(v, help::position_at(scroll_bar_of(v), p.y - v.thumb_grab, scroll_limit(v)));
}

void release_scroll_bar(Viewer& v) {
    // Without a press of our own there is no capture to release.
    if (v.pressed == help::ScrollPart::None) return;
    v.pressed = help::ScrollPart::None;
    ReleaseCapture();
    redraw_scroll_bar(v);
}

void key_down(Viewer& v, WPARAM vk) {
    const int links = static_cast<int>(v.layout.links.size());
    switch (vk) {
        case VK_UP: vertical_scroll(v, SB_LINEUP, 0); break;
        case VK_DOWN: vertical_scroll(v, SB_LINEDOWN, 0); break;
        case VK_PRIOR: vertical_scroll(v, SB_PAGEUP, 0); break;
        case VK_NEXT: vertical_scroll(v, SB_PAGEDOWN, 0); break;
        case VK_HOME: vertical_scroll(v, SB_TOP, 0); break;
        case VK_END: vertical_scroll(v, SB_BOTTOM, 0); break;
        case VK_BACK: back(v); break;
        case VK_RETURN: follow(v, v.focused_link); break;
        case VK_TAB:
            if (links == 0) break;
            // Both directions wrap around. With three links Tab goes from 2 to 0, and from no
            // focus (-1) to 0; with Shift held, which GetKeyState reports as negative, both 0 and
            // -1 lead to 2.
            v.focused_link = GetKeyState(VK_SHIFT) < 0 ? (v.focused_link <= 0 ? links - 1 : v.focused_link - 1)
                                                       : (v.focused_link + 1) % links;
            InvalidateRect(v.window, nullptr, FALSE);
            break;
        default: break;
    }
}

LRESULT CALLBACK help_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null while CreateWindow is still running, since the handle is stored only once it returns.
    // Messages sent during creation must therefore manage without a Viewer.
    Viewer* v = viewer && viewer->window == hwnd ? viewer.get() : nullptr;
    switch (message) {
        case WM_PAINT:
            if (!v) break;
            paint(hwnd, *v);
            return 0;
        case WM_SIZE:
            // Between creation and the first show there is no file, and topic_of would have
            // nothing to read.
            if (v && v->shown.file) relayout(*v);
            return 0;
        case WM_COMMAND:
            if (!v) break;
            if (wParam == kContentsButton) show_topic(*v, 0, true);
            if (wParam == kBackButton) back(*v);
            // The clicked button would otherwise keep the focus, and the scrolling and Tab keys
            // would no longer reach this window.
            SetFocus(hwnd);
            return 0;
        case WM_KEYDOWN:
            if (!v) break;
            key_down(*v, wParam);
            return 0;
        case WM_VSCROLL:
            if (!v) break;
            vertical_scroll(*v, wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (!v) break;
            SetFocus(hwnd);
            if (!press_scroll_bar(*v, controls::point_of(lParam))) follow(*v, link_at(*v, controls::point_of(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            if (v) drag_thumb(*v, controls::point_of(lParam));
            return 0;
        case WM_LBUTTONUP:
            if (v) release_scroll_bar(*v);
            return 0;
        case WM_NCDESTROY:
            // The Viewer is gone after this line, so only the default handling may follow.
            if (v) viewer.reset();
            break;
        default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The help window first opens a little below and right of its owner's top-left corner,
// wholly on the screen; without an owner where Windows puts a new window.
POINT first_place(HWND owner) {
    user::Window* w = user::find(owner);
    if (!w) return POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    RECT r;
    GetWindowRect(user::top_level_of(w)->hwnd, &r);
    // On a screen 640 wide the window starts no further right than 160. The inner maximum keeps
    // the upper bound from falling below 0 on a screen smaller than the window, as std::clamp
    // needs ordered bounds.
    const int x = std::clamp(r.left + kOwnerOffset, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - kWidth));
    const int y = std::clamp(r.top + kOwnerOffset, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - kHeight));
    return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

bool ensure_window(HWND owner) {
    // An open window is reused for whichever owner asks, and keeps its history and position.
    if (viewer && IsWindow(viewer->window)) return true;
    controls::register_system_classes();
    // The class is registered once per run; after a failure the flag stays false, so the next call
    // tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = help_window_proc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = kHelpClass;
        registered = user::register_builtin_class(wc) != 0;
        if (!registered) return false;
    }
    viewer = std::make_unique<Viewer>();
    const POINT at = first_place(owner);
    const HWND hwnd = CreateWindow(kHelpClass, "Help", WS_OVERLAPPEDWINDOW, at.x, at.y, kWidth, kHeight, HWND(),
                                   HMENU(), HINSTANCE(), nullptr);
    if (!hwnd) {
        viewer.reset();
        return false;
    }
    viewer->window = hwnd;
    // For a child window the menu argument carries its id, which comes back as wParam of
    // WM_COMMAND and also finds the Back button in show.
    CreateWindow("button", "&Contents", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 80, 20, hwnd,
                 HMENU(kContentsButton), HINSTANCE(), nullptr);
    CreateWindow("button", "&Back", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 88, 4, 64, 20, hwnd, HMENU(kBackButton),
                 HINSTANCE(), nullptr);
    return true;
}

// Several topics carry the keyword: a topic of their titles, each a link, to choose from.
std::size_t add_choice_topic(help::HelpFile& file, const std::string& keyword, const std::vector<std::size_t>& found) {
    // The id doubles as a cache key: "print" makes "keyword:print". Since load hands out the same
    // object while a place still holds it, asking again finds the earlier topic instead of adding
    // another.
    const std::string id = "keyword:" + keyword;
    for (std::size_t i = 0; i < file.topics.size(); ++i) {
        if (file.topics[i].id == id) return i;
    }
    help::Topic choice;
    choice.id = id;
    choice.title = "Topics for \"" + keyword + "\"";
    for (std::size_t index : found) {
        help::Paragraph line;
        line.kind = help::ParagraphKind::Bullet;
        line.spans.push_back(
            help::Span{help::SpanKind::Link, file.topics[index].title, static_cast<std::uint16_t>(index)});
        choice.paragraphs.push_back(std::move(line));
    }
    // Appending keeps the existing indices, which links and history use, but may move the topics
    // in memory, so no reference to a topic may be held across this call.
    file.topics.push_back(std::move(choice));
    return file.topics.size() - 1;
}

// The help window belongs to the program that asked for it: brought to the top, the
// program's window gives the keyboard back to its help as it would to a dialog.
void open_for(HWND help, HWND asked_by) {
    user::Window* w = user::find(help);
    user::Window* asking = user::find(asked_by);
    if (!w) return;
    asking = asking ? user::top_level_of(asking) : nullptr;
    // Cleared when the request names no window, or when the asking window is the help window
    // itself, which cannot be its own opener.
    w->opened_for = asking && asking != w ? asking->hwnd : HWND();
}

// The help engine's own word when a file will not do: missing, damaged, or not a file at all.
void say_cannot_open(HWND owner, const std::string& file_name) {
    // Keeps what follows the last backslash or colon, so "C:\VMR\APP.HLP" gives "APP.HLP". With
    // neither present, npos + 1 wraps to 0 and the whole name stays.
    std::string name = file_name.substr(file_name.find_last_of("\\:") + 1);
    // Only a to z are raised; accented characters stay as they are.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    const std::string text = name.empty() ? "Cannot open the help file." : "Cannot open the help file " + name + ".";
    MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
}

// Each topic the program asks for is one more place to come Back from, whichever file.
BOOL open_at(HWND owner, const std::string& file_name, std::optional<std::string> keyword) {
    const auto path = help_file_path(file_name);
    const auto file = path ? load(*path) : nullptr;
    // Checked before any window is made, so a failed request opens no empty help window and leaves
    // an open one on its topic.
    if (!file) {
        say_cannot_open(owner, file_name);
        return FALSE;
    }
    if (!ensure_window(owner)) return FALSE;
    Viewer& v = *viewer;
    open_for(v.window, owner);
    // Without a keyword, or when no topic carries it, the first topic is shown.
    std::size_t topic = 0;
    if (keyword) {
        const auto found = file->topics_for_keyword(*keyword);
        if (found.size() == 1) topic = found.front();
        if (found.size() > 1) topic = add_choice_topic(*file, *keyword, found);
    }
    // In a newly made window nothing has been shown yet, so this first place adds nothing to the
    // history.
    show(v, Place{file, *path, topic}, true);
    ShowWindow(v.window, SW_SHOWNORMAL);
    BringWindowToTop(v.window);
    UpdateWindow(v.window);
    return TRUE;
}

}  // namespace

namespace win16::help {

// Empty when no help window is open or it shows no file yet.
std::optional<std::string> shown_topic() {
    if (!viewer || !IsWindow(viewer->window) || !viewer->shown.file) return std::nullopt;
    return topic_of(viewer->shown).id;
}

std::optional<ViewState> view_state() {
    if (!viewer || !IsWindow(viewer->window) || !viewer->shown.file) return std::nullopt;
    return ViewState{viewer->scroll, scroll_limit(*viewer), viewer->scroll_bar, viewer->history.size()};
}

}  // namespace win16::help

BOOL WinHelp(HWND owner, LPCSTR help_file, UINT command, DWORD_PTR data) {
    const std::string file = help_file ? help_file : "";
    switch (command) {
        case HELP_QUIT:
            // Destroying the window also frees the Viewer, through WM_NCDESTROY. With no help open
            // there is nothing to do, and the call still succeeds.
            if (viewer && IsWindow(viewer->window)) DestroyWindow(viewer->window);
            return TRUE;
        case HELP_INDEX:
        case HELP_CONTEXT: return open_at(owner, file, std::nullopt);
        case HELP_KEY: {
            const auto* keyword = reinterpret_cast<LPCSTR>(data);
            // A null keyword is treated like a plain request for the file.
            return open_at(owner, file, keyword ? std::optional<std::string>(keyword) : std::nullopt);
        }
        case HELP_HELPONHELP: return open_at(owner, kOwnHelpFile, std::nullopt);
        default: return FALSE;
    }
}
