// WinHelp and the help window behind it: one window per session, as the help engine was, that
// shows a topic of a compiled help file with its links, a Contents and a Back button.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help_format/help_file.h"
#include "user/controls/control_common.h"
#include "user/controls/system_classes.h"
#include "user/help/help_layout.h"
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
constexpr int kLineStep = 16;

struct Viewer {
    HWND window;
    help::HelpFile file;
    std::size_t topic = 0;
    std::vector<std::size_t> history;
    help::Layout layout;
    int scroll = 0;
    int focused_link = -1;
};

std::unique_ptr<Viewer> viewer;

// A help file named without a directory lies in the executable's folder, not in the photos
// folder C:\VMR\.
std::optional<help::HelpFile> open_help_file(const std::string& name) {
    const auto host = resolve_help_file(name);
    if (!host) return std::nullopt;
    std::string error;
    return help::load_help_file(*host, &error);
}

RECT text_area(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    r.top = static_cast<std::int16_t>(std::min<int>(r.bottom, kButtonBar));
    return r;
}

void relayout(Viewer& v) {
    const RECT area = text_area(v.window);
    HDC dc = GetDC(v.window);
    v.layout = help::lay_out(dc, v.file.topics[v.topic], area.right - area.left);
    ReleaseDC(v.window, dc);
}

void show_topic(Viewer& v, std::size_t topic, bool remember) {
    if (topic >= v.file.topics.size()) return;
    if (remember && topic != v.topic) v.history.push_back(v.topic);
    v.topic = topic;
    v.scroll = 0;
    v.focused_link = -1;
    relayout(v);
    EnableWindow(GetDlgItem(v.window, kBackButton), !v.history.empty());
    InvalidateRect(v.window, nullptr, TRUE);
}

void scroll_by(Viewer& v, int dy) {
    const RECT area = text_area(v.window);
    const int limit = std::max(0, v.layout.height - (area.bottom - area.top));
    const int next = std::clamp(v.scroll + dy, 0, limit);
    if (next == v.scroll) return;
    v.scroll = next;
    InvalidateRect(v.window, nullptr, FALSE);
}

void paint(HWND hwnd, const Viewer& v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT bar{0, 0, client.right, static_cast<std::int16_t>(std::min<int>(client.bottom, kButtonBar))};
    controls::fill(dc, bar, controls::color(COLOR_BTNFACE));
    controls::hline(dc, 0, client.right, bar.bottom - 1, controls::color(COLOR_WINDOWFRAME));
    const RECT area = text_area(hwnd);
    controls::fill(dc, area, controls::color(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    const int top = area.top - v.scroll;
    for (const help::PlacedText& piece : v.layout.pieces) {
        const int y = top + piece.y;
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
        for (RECT box : v.layout.links[static_cast<std::size_t>(v.focused_link)].boxes) {
            box.top = static_cast<std::int16_t>(box.top + top);
            box.bottom = static_cast<std::int16_t>(box.bottom + top);
            controls::draw_focus_rect(dc, box);
        }
    }
    EndPaint(hwnd, &ps);
}

int link_at(const Viewer& v, POINT p) {
    const RECT area = text_area(v.window);
    const int y = p.y - area.top + v.scroll;
    for (std::size_t i = 0; i < v.layout.links.size(); ++i) {
        for (const RECT& box : v.layout.links[i].boxes) {
            if (p.x >= box.left && p.x < box.right && y >= box.top && y < box.bottom) return static_cast<int>(i);
        }
    }
    return -1;
}

void follow(Viewer& v, int link) {
    if (link < 0 || link >= static_cast<int>(v.layout.links.size())) return;
    show_topic(v, v.layout.links[static_cast<std::size_t>(link)].target, true);
}

void back(Viewer& v) {
    if (v.history.empty()) return;
    const std::size_t previous = v.history.back();
    v.history.pop_back();
    show_topic(v, previous, false);
}

void key_down(Viewer& v, WPARAM vk) {
    const RECT area = text_area(v.window);
    const int page = std::max(kLineStep, area.bottom - area.top - kLineStep);
    const int links = static_cast<int>(v.layout.links.size());
    switch (vk) {
    case VK_UP: scroll_by(v, -kLineStep); break;
    case VK_DOWN: scroll_by(v, kLineStep); break;
    case VK_PRIOR: scroll_by(v, -page); break;
    case VK_NEXT: scroll_by(v, page); break;
    case VK_HOME: scroll_by(v, -v.scroll); break;
    case VK_END: scroll_by(v, v.layout.height); break;
    case VK_BACK: back(v); break;
    case VK_RETURN: follow(v, v.focused_link); break;
    case VK_TAB:
        if (links == 0) break;
        v.focused_link = GetKeyState(VK_SHIFT) < 0 ? (v.focused_link <= 0 ? links - 1 : v.focused_link - 1)
                                                    : (v.focused_link + 1) % links;
        InvalidateRect(v.window, nullptr, FALSE);
        break;
    default: break;
    }
}

LRESULT CALLBACK help_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Viewer* v = viewer && viewer->window == hwnd ? viewer.get() : nullptr;
    switch (message) {
    case WM_PAINT:
        if (!v) break;
        paint(hwnd, *v);
        return 0;
    case WM_SIZE:
        if (v && !v->file.topics.empty()) relayout(*v);
        return 0;
    case WM_COMMAND:
        if (!v) break;
        if (wParam == kContentsButton) show_topic(*v, 0, true);
        if (wParam == kBackButton) back(*v);
        SetFocus(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (!v) break;
        key_down(*v, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (!v) break;
        SetFocus(hwnd);
        follow(*v, link_at(*v, controls::point_of(lParam)));
        return 0;
    case WM_NCDESTROY:
        if (v) viewer.reset();
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool ensure_window() {
    if (viewer && IsWindow(viewer->window)) return true;
    controls::register_system_classes();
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
    const HWND hwnd = CreateWindow(kHelpClass, "Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 400,
                                   HWND(), HMENU(), HINSTANCE(), nullptr);
    if (!hwnd) {
        viewer.reset();
        return false;
    }
    viewer->window = hwnd;
    CreateWindow("button", "&Contents", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 80, 20, hwnd,
                 HMENU(kContentsButton), HINSTANCE(), nullptr);
    CreateWindow("button", "&Back", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 88, 4, 64, 20, hwnd, HMENU(kBackButton),
                 HINSTANCE(), nullptr);
    return true;
}

// Several topics carry the keyword: a topic of their titles, each a link, to choose from.
std::size_t add_choice_topic(help::HelpFile& file, const std::string& keyword, const std::vector<std::size_t>& found) {
    help::Topic choice;
    choice.id = "keyword:" + keyword;
    choice.title = "Topics for \"" + keyword + "\"";
    for (std::size_t index : found) {
        help::Paragraph line;
        line.kind = help::ParagraphKind::Bullet;
        line.spans.push_back(help::Span{help::SpanKind::Link, file.topics[index].title, static_cast<std::uint16_t>(index)});
        choice.paragraphs.push_back(std::move(line));
    }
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
    w->opened_for = asking && asking != w ? asking->hwnd : HWND();
}

// The help engine's own word when a file will not do: missing, damaged, or not a file at all.
void say_cannot_open(HWND owner, const std::string& file_name) {
    std::string name = file_name.substr(file_name.find_last_of("\\:") + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    const std::string text = name.empty() ? "Cannot open the help file." : "Cannot open the help file " + name + ".";
    MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
}

BOOL open_at(HWND owner, const std::string& file_name, std::optional<std::string> keyword) {
    auto file = open_help_file(file_name);
    if (!file || file->topics.empty()) {
        say_cannot_open(owner, file_name);
        return FALSE;
    }
    if (!ensure_window()) return FALSE;
    Viewer& v = *viewer;
    open_for(v.window, owner);
    v.file = std::move(*file);
    v.history.clear();
    std::size_t topic = 0;
    if (keyword) {
        const auto found = v.file.topics_for_keyword(*keyword);
        if (found.size() == 1) topic = found.front();
        if (found.size() > 1) topic = add_choice_topic(v.file, *keyword, found);
    }
    SetWindowText(v.window, v.file.topics[0].title.c_str());
    v.topic = topic;
    show_topic(v, topic, false);
    ShowWindow(v.window, SW_SHOWNORMAL);
    BringWindowToTop(v.window);
    UpdateWindow(v.window);
    return TRUE;
}

}  // namespace

namespace win16::help {

std::optional<std::string> shown_topic() {
    if (!viewer || !IsWindow(viewer->window) || viewer->topic >= viewer->file.topics.size()) return std::nullopt;
    return viewer->file.topics[viewer->topic].id;
}

}  // namespace win16::help

BOOL WinHelp(HWND owner, LPCSTR help_file, UINT command, DWORD_PTR data) {
    const std::string file = help_file ? help_file : "";
    switch (command) {
    case HELP_QUIT:
        if (viewer && IsWindow(viewer->window)) DestroyWindow(viewer->window);
        return TRUE;
    case HELP_INDEX:
    case HELP_CONTEXT:
        return open_at(owner, file, std::nullopt);
    case HELP_KEY: {
        const auto* keyword = reinterpret_cast<LPCSTR>(data);
        return open_at(owner, file, keyword ? std::optional<std::string>(keyword) : std::nullopt);
    }
    case HELP_HELPONHELP:
        return open_at(owner, kOwnHelpFile, std::nullopt);
    default:
        return FALSE;
    }
}
