/*
 * Keeps a scrollable list of text items with at most one selected. listbox_proc finds the window's
 * ListBox, whose items hold the texts and the selection while top holds the first row shown. Mouse
 * and keyboard choices go through user_select, which scrolls the item into view and may notify the
 * parent; LB_SETCURSEL and LB_SELECTSTRING set the selection directly and send no notice.
 * Scrolling by arrows, thumb, WM_VSCROLL or show_item ends in set_top, which clamps the position.
 * Scroll bar geometry is worked out afresh for each paint and hit test, so both agree on where its
 * parts are.
 */
#include "user/controls/listbox.h"

#include <algorithm>
#include <cstring>

#include "user/controls/control_common.h"
#include "user/controls/listbox_items.h"
#include "user/controls/scroll_paint.h"
#include "win16/runtime.h"

namespace win16::controls {

namespace {

enum class ScrollPart { None, Up, Down, PageUp, PageDown, Thumb };

struct ListBox {
    ListItems items;
    // Index of the first row drawn; set_top keeps it within 0 to max_top.
    int top = 0;
    bool notify = false;
    bool sorted = false;
    bool has_scroll_style = false;
    bool selecting_with_mouse = false;
    // The scroll bar part held down: arrows are drawn pressed from it, and Thumb makes mouse moves
    // drag.
    ScrollPart pressed = ScrollPart::None;
    // Distance from the top of the thumb to the point where it was grabbed, so the thumb doesn't
    // jump under the pointer.
    int thumb_grab_offset = 0;
};

StateTable<ListBox> boxes;

// Measures the row height from the window's device context, with a floor of 1 because callers
// divide by it.
int item_height(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    const int h = HIWORD(GetTextExtent(dc, "Ay", 2));
    ReleaseDC(hwnd, dc);
    return std::max(1, h);
}

RECT client_of(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6. Even a tiny window
// counts as one row, so paging always moves.
int visible_rows(HWND hwnd) { return std::max(1, (client_of(hwnd).bottom) / item_height(hwnd)); }

// Needs both the WS_VSCROLL style and more items than fit, so the bar comes and goes as items are
// added and deleted.
bool scroll_bar_shown(HWND hwnd, const ListBox& lb) {
    return lb.has_scroll_style && lb.items.count() > visible_rows(hwnd);
}

// The largest top that still fills the window: 20 items with 6 visible rows give 14. It is 0 when
// everything fits.
int max_top(HWND hwnd, const ListBox& lb) { return std::max(0, lb.items.count() - visible_rows(hwnd)); }

// The client area less the scroll bar, if one is shown; the right edge is never moved left of the
// left edge.
RECT items_area(HWND hwnd, const ListBox& lb) {
    RECT r = client_of(hwnd);
    if (scroll_bar_shown(hwnd, lb)) r.right = static_cast<std::int16_t>(std::max<int>(r.left, r.right - kScrollWidth));
    return r;
}

struct ScrollGeometry {
    RECT up, down, track, thumb;
};

// Lays out the bar along the right edge: an arrow box at each end, the track between them and the
// thumb inside the track. Callers check scroll_bar_shown first.
ScrollGeometry scroll_geometry(HWND hwnd, const ListBox& lb) {
    const RECT c = client_of(hwnd);
    const auto left = static_cast<std::int16_t>(c.right - kScrollWidth);
    ScrollGeometry g;
    g.up = RECT{left, c.top, c.right, static_cast<std::int16_t>(c.top + kScrollWidth)};
    g.down = RECT{left, static_cast<std::int16_t>(c.bottom - kScrollWidth), c.right, c.bottom};
    g.track = RECT{left, g.up.bottom, c.right, g.down.top};
    const int track_h = std::max(0, g.track.bottom - g.track.top);
    const int range = max_top(hwnd, lb);
    const int thumb_h = std::min(track_h, kScrollWidth);
    // Places the thumb in proportion to top. With a track of 60, a thumb of 16, a range of 10 and
    // top 5, it sits 44 * 5 / 10 = 22 pixels below the track's top. A range of 0 would divide by
    // zero, so the thumb then rests at the top.
    const int y = range > 0 ? g.track.top + (track_h - thumb_h) * lb.top / range : g.track.top;
    g.thumb = RECT{left, static_cast<std::int16_t>(y), c.right, static_cast<std::int16_t>(y + thumb_h)};
    return g;
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void set_top(HWND hwnd, ListBox& lb, int top) {
    top = std::clamp(top, 0, max_top(hwnd, lb));
    // An unchanged position causes no repaint, so small thumb movements that stay on the same row
    // cost nothing.
    if (top == lb.top) return;
    lb.top = top;
    redraw(hwnd);
}

// Scrolls as little as possible: an item above the window becomes the first row, one below becomes
// the last whole row. With 6 rows, showing item 9 from top 0 gives top 9 - 6 + 1 = 4.
void show_item(HWND hwnd, ListBox& lb, int index) {
    if (index < 0) return;
    const int rows = visible_rows(hwnd);
    if (index < lb.top)
        set_top(hwnd, lb, index);
    else if (index >= lb.top + rows)
        set_top(hwnd, lb, index - rows + 1);
}

// A selection the user made: shown, and told to the parent when the style asks for it.
void user_select(HWND hwnd, ListBox& lb, int index) {
    if (!lb.items.valid(index)) return;
    // Comes before the test for an unchanged selection, so choosing the selected item again brings
    // it back into view even though no notice is sent.
    show_item(hwnd, lb, index);
    if (lb.items.selection == index) return;
    lb.items.selection = index;
    redraw(hwnd);
    if (lb.notify) notify_parent(hwnd, LBN_SELCHANGE);
}

// With top 5 and rows of 16, y 35 falls in row 2 and gives item 7. The empty space below the last
// item gives -1.
int item_at(HWND hwnd, const ListBox& lb, POINT p) {
    const int index = lb.top + p.y / item_height(hwnd);
    return lb.items.valid(index) ? index : -1;
}

void paint(HWND hwnd, const ListBox& lb) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const RECT area = items_area(hwnd, lb);
    fill(dc, area, color(COLOR_WINDOW));
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    const bool focused = has_focus(hwnd);
    const int h = item_height(hwnd);
    SetBkMode(dc, TRANSPARENT);
    // Runs until the row's top passes the bottom edge, so a last row that only partly fits is
    // drawn too, though visible_rows doesn't count it.
    for (int i = lb.top, y = area.top; i < lb.items.count() && y < area.bottom; ++i, y += h) {
        RECT row{area.left, static_cast<std::int16_t>(y), area.right, static_cast<std::int16_t>(y + h)};
        COLORREF ink = enabled ? color(COLOR_WINDOWTEXT) : color(COLOR_GRAYTEXT);
        if (i == lb.items.selection) {
            fill(dc, row, enabled ? color(COLOR_HIGHLIGHT) : color(COLOR_BTNSHADOW));
            ink = color(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(dc, ink);
        const std::string& text = lb.items.at(i).text;
        TextOut(dc, row.left + 2, row.top, text.c_str(), static_cast<int>(text.size()));
        // With nothing selected, the focus rectangle goes on item 0, so the focus is visible as
        // long as that row is on screen.
        const int caret = lb.items.selection >= 0 ? lb.items.selection : 0;
        if (focused && i == caret) draw_focus_rect(dc, row);
    }
    if (scroll_bar_shown(hwnd, lb)) {
        const ScrollGeometry g = scroll_geometry(hwnd, lb);
        paint_arrow(dc, g.up, true, lb.pressed == ScrollPart::Up, enabled);
        paint_arrow(dc, g.down, false, lb.pressed == ScrollPart::Down, enabled);
        paint_track(dc, g.track);
        if (enabled) paint_thumb(dc, g.thumb);
    }
    EndPaint(hwnd, &ps);
}

ScrollPart scroll_part_at(HWND hwnd, const ListBox& lb, POINT p) {
    if (!scroll_bar_shown(hwnd, lb)) return ScrollPart::None;
    const ScrollGeometry g = scroll_geometry(hwnd, lb);
    if (inside(g.up, p)) return ScrollPart::Up;
    if (inside(g.down, p)) return ScrollPart::Down;
    // The thumb lies inside the track and must be tested first; what remains of the track is a
    // page up or down depending on the side of the thumb.
    if (inside(g.thumb, p)) return ScrollPart::Thumb;
    if (inside(g.track, p)) return p.y < g.thumb.top ? ScrollPart::PageUp : ScrollPart::PageDown;
    return ScrollPart::None;
}

// Applies one step for the part pressed. Pressing the thumb moves nothing yet; it records the grab
// offset that drag_thumb needs.
void scroll_click(HWND hwnd, ListBox& lb, ScrollPart part, POINT p) {
    const int page = visible_rows(hwnd);
    switch (part) {
        case ScrollPart::Up: set_top(hwnd, lb, lb.top - 1); break;
        case ScrollPart::Down: set_top(hwnd, lb, lb.top + 1); break;
        case ScrollPart::PageUp: set_top(hwnd, lb, lb.top - page); break;
        case ScrollPart::PageDown: set_top(hwnd, lb, lb.top + page); break;
        case ScrollPart::Thumb: lb.thumb_grab_offset = p.y - scroll_geometry(hwnd, lb).thumb.top; break;
        case ScrollPart::None: break;
    }
}

// The reverse of the thumb placement in scroll_geometry.
void drag_thumb(HWND hwnd, ListBox& lb, POINT p) {
    const ScrollGeometry g = scroll_geometry(hwnd, lb);
    const int span = (g.track.bottom - g.track.top) - (g.thumb.bottom - g.thumb.top);
    // Without room for the thumb to travel there is no position to work out, and the division
    // below would be by zero.
    if (span <= 0) return;
    const int y = p.y - lb.thumb_grab_offset - g.track.top;
    // Adding half the span rounds to the nearest row. With a span of 44 and a range of 10, y 22
    // gives (220 + 22) / 44 = 5 and y 25 gives 272 / 44 = 6. Positions beyond either end are
    // clamped by set_top.
    set_top(hwnd, lb, (y * max_top(hwnd, lb) + span / 2) / span);
}

bool key_down(HWND hwnd, ListBox& lb, WPARAM vk) {
    const int n = lb.items.count();
    // An empty list takes no keys, which also keeps n - 1 from becoming a negative index.
    if (n == 0) return false;
    const int current = lb.items.selection;
    // One row less than the window, so that a row of the old page stays in view. Clicks in the
    // track move by the full number of rows instead.
    const int page = std::max(1, visible_rows(hwnd) - 1);
    int next = current;
    switch (vk) {
        // With no selection, Up and Down both choose item 0, while the page keys count from item
        // 0.
        case VK_UP: next = current <= 0 ? 0 : current - 1; break;
        case VK_DOWN: next = current < 0 ? 0 : std::min(n - 1, current + 1); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        case VK_PRIOR: next = std::max(0, (current < 0 ? 0 : current) - page); break;
        case VK_NEXT: next = std::min(n - 1, (current < 0 ? 0 : current) + page); break;
        default: return false;
    }
    user_select(hwnd, lb, next);
    return true;
}

LRESULT copy_text(const ListBox& lb, int index, LPSTR buffer) {
    if (!lb.items.valid(index) || !buffer) return LB_ERR;
    const std::string& text = lb.items.at(index).text;
    // Copies the terminating zero as well, and no size is passed in: the caller's buffer must hold
    // the LB_GETTEXTLEN result plus one byte.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// Adds the directory entries matching the pattern, or "*.*" for null, and returns the index of the
// last one added. In a sorted list that is where the entry landed, not necessarily the end. An
// empty listing returns LB_ERR, as last is never set.
LRESULT add_directory(HWND hwnd, ListBox& lb, UINT type, LPCSTR pattern) {
    const auto listing = list_dos_directory(pattern ? pattern : "*.*", type);
    if (!listing) return LB_ERR;
    int last = LB_ERR;
    for (const DosDirEntry& entry : listing->entries) {
        const int index = lb.items.add(entry.text, lb.sorted);
        if (index < 0) return LB_ERRSPACE;
        last = index;
    }
    redraw(hwnd);
    return last;
}

}  // namespace

LRESULT CALLBACK listbox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBox& lb = boxes.of(hwnd);
    if (const auto painted = painting_message(hwnd, message, [&] { paint(hwnd, lb); })) return *painted;
    switch (message) {
        case WM_CREATE: {
            const DWORD style = window_style(hwnd);
            // The styles are read once here; later style changes don't reach these flags.
            lb.notify = (style & LBS_NOTIFY) != 0;
            lb.sorted = (style & LBS_SORT) != 0;
            lb.has_scroll_style = (style & WS_VSCROLL) != 0;
            return 0;
        }
        case WM_NCDESTROY: boxes.forget(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            redraw(hwnd);
            // Both focus messages share this case; the parent hears of them only with LBS_NOTIFY.
            if (lb.notify) notify_parent(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const POINT p = point_of(lParam);
            SetFocus(hwnd);
            // The scroll bar is tested first because item_at looks only at y and would find an
            // item under the bar.
            const ScrollPart part = scroll_part_at(hwnd, lb, p);
            SetCapture(hwnd);
            if (part != ScrollPart::None) {
                lb.pressed = part;
                scroll_click(hwnd, lb, part, p);
                // set_top may have repainted nothing, for instance at the end of the list, but the
                // arrow still has to be drawn pressed.
                redraw(hwnd);
                return 0;
            }
            lb.selecting_with_mouse = true;
            const int index = item_at(hwnd, lb, p);
            user_select(hwnd, lb, index);
            // Sent after the selection has been updated, so the parent can ask for the
            // double-clicked item. A double click on the scroll bar has returned above and counts
            // as another press.
            if (message == WM_LBUTTONDBLCLK && index >= 0 && lb.notify) notify_parent(hwnd, LBN_DBLCLK);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const POINT p = point_of(lParam);
            if (lb.pressed == ScrollPart::Thumb)
                drag_thumb(hwnd, lb, p);
            else if (lb.selecting_with_mouse && inside(items_area(hwnd, lb), p))
                user_select(hwnd, lb, item_at(hwnd, lb, p));
            return 0;
        }
        case WM_LBUTTONUP:
            // Releases the capture only if a press began here.
            if (lb.pressed != ScrollPart::None || lb.selecting_with_mouse) {
                lb.pressed = ScrollPart::None;
                lb.selecting_with_mouse = false;
                ReleaseCapture();
                redraw(hwnd);
            }
            return 0;
        case WM_VSCROLL:
            // What its own scroll bar would send (the host's mouse wheel sends the same).
            if (!scroll_bar_shown(hwnd, lb)) return 0;
            switch (wParam) {
                case SB_LINEUP: set_top(hwnd, lb, lb.top - 1); break;
                case SB_LINEDOWN: set_top(hwnd, lb, lb.top + 1); break;
                case SB_PAGEUP: set_top(hwnd, lb, lb.top - visible_rows(hwnd)); break;
                case SB_PAGEDOWN: set_top(hwnd, lb, lb.top + visible_rows(hwnd)); break;
                case SB_TOP: set_top(hwnd, lb, 0); break;
                case SB_BOTTOM: set_top(hwnd, lb, max_top(hwnd, lb)); break;
                default: break;
            }
            return 0;
        case WM_KEYDOWN:
            if (key_down(hwnd, lb, wParam)) return 0;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_CHAR: {
            // A two-byte string makes the typed character a prefix. The search starts after the
            // selection, so repeating a letter steps through the items that begin with it; no
            // match gives -1, which user_select ignores.
            const char typed[2] = {static_cast<char>(wParam), 0};
            if (static_cast<unsigned char>(typed[0]) >= 0x20)
                user_select(hwnd, lb, lb.items.find_prefix(lb.items.selection, typed));
            return 0;
        }
        case LB_ADDSTRING: {
            const int index = lb.items.add(reinterpret_cast<LPCSTR>(lParam) ? reinterpret_cast<LPCSTR>(lParam) : "",
                                           lb.sorted);
            redraw(hwnd);
            return index < 0 ? LB_ERRSPACE : index;
        }
        case LB_INSERTSTRING: {
            // The parameter is read as a signed 16-bit value, so 0xFFFF becomes -1 and appends.
            // The sort style isn't consulted here.
            const int index = lb.items.insert(static_cast<std::int16_t>(wParam),
                                              reinterpret_cast<LPCSTR>(lParam) ? reinterpret_cast<LPCSTR>(lParam) : "");
            redraw(hwnd);
            return index < 0 ? LB_ERR : index;
        }
        case LB_DELETESTRING: {
            const int left = lb.items.erase(static_cast<std::int16_t>(wParam));
            // Fewer items may lower max_top, so the old position is clamped again. With 6 rows,
            // going from 20 items to 19 moves top from 14 to 13.
            set_top(hwnd, lb, lb.top);
            redraw(hwnd);
            return left < 0 ? LB_ERR : left;
        }
        case LB_RESETCONTENT:
            lb.items.clear();
            lb.top = 0;
            redraw(hwnd);
            return 0;
        case LB_SETCURSEL: {
            const int index = static_cast<std::int16_t>(wParam);
            // Index -1 clears the selection, and LB_ERR is the reply even though the request was
            // carried out.
            if (index == -1) {
                lb.items.selection = -1;
                redraw(hwnd);
                return LB_ERR;
            }
            if (!lb.items.valid(index)) return LB_ERR;
            lb.items.selection = index;
            show_item(hwnd, lb, index);
            redraw(hwnd);
            return index;
        }
        case LB_GETCURSEL: return lb.items.selection >= 0 ? lb.items.selection : LB_ERR;
        case LB_GETTEXT: return copy_text(lb, static_cast<std::int16_t>(wParam), reinterpret_cast<LPSTR>(lParam));
        case LB_GETTEXTLEN: {
            const int index = static_cast<std::int16_t>(wParam);
            return lb.items.valid(index) ? static_cast<LRESULT>(lb.items.at(index).text.size()) : LB_ERR;
        }
        case LB_GETCOUNT: return lb.items.count();
        case LB_SETITEMDATA: {
            const int index = static_cast<std::int16_t>(wParam);
            if (!lb.items.valid(index)) return LB_ERR;
            lb.items.at(index).data = lParam;
            return 0;
        }
        case LB_GETITEMDATA: {
            const int index = static_cast<std::int16_t>(wParam);
            return lb.items.valid(index) ? lb.items.at(index).data : LB_ERR;
        }
        case LB_GETTOPINDEX: return lb.top;
        case LB_SETTOPINDEX: {
            const int index = static_cast<std::int16_t>(wParam);
            if (!lb.items.valid(index)) return LB_ERR;
            // Items near the end can't become the first row: with 20 items and 6 rows, asking for
            // 18 gives top 14 and still returns 0.
            set_top(hwnd, lb, index);
            return 0;
        }
        case LB_FINDSTRING: {
            const auto* prefix = reinterpret_cast<LPCSTR>(lParam);
            const int found = lb.items.find_prefix(static_cast<std::int16_t>(wParam), prefix ? prefix : "");
            return found < 0 ? LB_ERR : found;
        }
        case LB_SELECTSTRING: {
            const auto* prefix = reinterpret_cast<LPCSTR>(lParam);
            // Like LB_FINDSTRING, starts after the given index and wraps; -1 searches from the
            // first item.
            const int found = lb.items.find_prefix(static_cast<std::int16_t>(wParam), prefix ? prefix : "");
            if (found < 0) return LB_ERR;
            lb.items.selection = found;
            show_item(hwnd, lb, found);
            redraw(hwnd);
            return found;
        }
        case LB_DIR: return add_directory(hwnd, lb, wParam, reinterpret_cast<LPCSTR>(lParam));
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win16::controls
