// The table of windows, the z-order of top-level windows and the geometry helpers.
#include <algorithm>
#include <map>

#include "user/window.h"
#include "win16/kernel.h"

namespace win16::user {

namespace {

// Owns every window record, keyed by handle, beside a separate top-first list of top-level
// handles. Other code holds handles and turns them into records with find, which gives null once a
// record is deleted. Parent links are handles too, so the walks up the tree and the coordinate
// sums look up one parent at a time and stop at the first window without WS_CHILD. Creating a
// record does not place it in the z-order; that takes a separate z_insert_top.
struct Tree {
    std::map<WORD, std::unique_ptr<Window>> windows;
    std::vector<HWND> top_levels;  // top first
    WORD next_handle = 0x1000;
};

// Never destroyed: windows a program leaves behind at exit keep their surfaces reachable
// instead of outliving GDI's tables in static destruction.
Tree& tree() {
    static Tree* t = new Tree;
    return *t;
}

WORD allocate_handle() {
    Tree& t = tree();
    // Handles are not reused soon, so a stale handle does not name a new window.
    for (;;) {
        WORD h = t.next_handle;
        t.next_handle = static_cast<WORD>(t.next_handle + 2);
        // Adding 2 to 0xFFFE wraps to 0, so the search starts again at 0x1000 and the lower values
        // are never handed out.
        if (t.next_handle < 0x1000) t.next_handle = 0x1000;
        if (h != 0 && !t.windows.contains(h)) return h;
    }
}

}  // namespace

Window* find(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& windows = tree().windows;
    auto it = windows.find(hwnd.value);
    return it == windows.end() ? nullptr : it->second.get();
}

bool is_child_style(const Window& w) { return (w.style & WS_CHILD) != 0; }

// A child whose parent is gone ends the walk and is returned itself, so the result can still have
// WS_CHILD.
Window* top_level_of(Window* w) {
    while (w && is_child_style(*w)) {
        Window* up = find(w->parent);
        if (!up) break;
        w = up;
    }
    return w;
}

bool is_descendant(const Window* ancestor, const Window* w) {
    while (w) {
        if (w == ancestor) return true;
        if (!is_child_style(*w)) return false;
        w = find(w->parent);
    }
    return false;
}

// Stops at the first window without WS_CHILD, so a hidden owner does not hide its popup.
bool really_visible(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE)) return false;
        if (!is_child_style(*p)) return true;
        p = find(p->parent);
    }
    return true;
}

bool really_enabled(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (p->style & WS_DISABLED) return false;
        if (!is_child_style(*p)) return true;
        p = find(p->parent);
    }
    return true;
}

const std::vector<HWND>& z_order() { return tree().top_levels; }

void z_insert_top(HWND hwnd) {
    auto& z = tree().top_levels;
    z.insert(z.begin(), hwnd);
}

void z_remove(HWND hwnd) {
    auto& z = tree().top_levels;
    z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
}

// Owned windows are raised recursively, so their own popups come along. If A owns D and B and the
// order is D, B, A, C, raising A gives A, D, B, C, then B and D in turn give D, B, A, C.
void z_raise(Window* w) {
    if (!w || is_child_style(*w) || w->foreign) return;
    // Raise the owner chain's root first so an owned popup never goes below its owner.
    z_remove(w->hwnd);
    z_insert_top(w->hwnd);
    // Collected first, because each z_raise below changes the list being walked here.
    std::vector<HWND> owned;
    for (HWND h : z_order()) {
        Window* o = find(h);
        if (o && o->owner == w->hwnd) owned.push_back(h);
    }
    // Keep the owned windows' own order among themselves, all above the owner.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) z_raise(find(*it));
}

// The procedure is copied from the class so that one window can be subclassed alone. The table
// owns the record, and its address stays valid until delete_record.
Window* create_record(const WindowClass* cls) {
    auto w = std::make_unique<Window>();
    w->hwnd = HWND(allocate_handle());
    w->window_class = cls;
    w->proc = cls ? cls->proc : nullptr;
    if (cls) w->extra.assign(static_cast<std::size_t>(std::max(cls->window_extra, 0)), 0);
    Window* raw = w.get();
    tree().windows.emplace(raw->hwnd.value, std::move(w));
    return raw;
}

// Frees the record, so pointers to it must not be used afterwards. The surface is not released
// here; detach_surface does that.
void delete_record(HWND hwnd) {
    z_remove(hwnd);
    tree().windows.erase(hwnd.value);
}

// A copy, so the caller may delete records while going through it.
std::vector<HWND> all_windows() {
    std::vector<HWND> out;
    for (auto& [h, w] : tree().windows) out.push_back(w->hwnd);
    return out;
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Right and bottom edges lie outside: a rectangle from 0 to 10 contains 9 but not 10.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The result is built in a local first, so out may be one of the inputs; null asks for the answer
// alone. Rectangles that only share an edge do not intersect.
bool intersect(const RECT& a, const RECT& b, RECT* out) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (is_empty(r)) r = RECT{0, 0, 0, 0};
    if (out) *out = r;
    return !is_empty(r);
}

RECT unite(const RECT& a, const RECT& b) {
    // An empty rectangle is skipped, or 0,0,0,0 would stretch the union to the origin.
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT offset(const RECT& r, int dx, int dy) {
    return RECT{static_cast<std::int16_t>(r.left + dx), static_cast<std::int16_t>(r.top + dy),
                static_cast<std::int16_t>(r.right + dx), static_cast<std::int16_t>(r.bottom + dy)};
}

// Alternates with client_origin_on_screen up the parents. With a top-level window at (100, 50)
// whose client area starts at (4, 23), a child at (10, 20) lies at (114, 93).
POINT window_origin_on_screen(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    if (is_child_style(w)) {
        if (const Window* parent = find(w.parent)) {
            POINT o = client_origin_on_screen(*parent);
            p.x = static_cast<std::int16_t>(p.x + o.x);
            p.y = static_cast<std::int16_t>(p.y + o.y);
        }
    }
    return p;
}

POINT client_origin_on_screen(const Window& w) {
    POINT p = window_origin_on_screen(w);
    return POINT{static_cast<std::int16_t>(p.x + w.client.left), static_cast<std::int16_t>(p.y + w.client.top)};
}

// Like the screen origin but counted from the top-level window's outer corner, so the position on
// the screen drops out: the same child lies at (14, 43).
POINT window_origin_on_surface(const Window& w) {
    if (!is_child_style(w)) return POINT{0, 0};
    const Window* parent = find(w.parent);
    if (!parent) return POINT{0, 0};
    POINT p = window_origin_on_surface(*parent);
    return POINT{static_cast<std::int16_t>(p.x + parent->client.left + w.rect.left),
                 static_cast<std::int16_t>(p.y + parent->client.top + w.rect.top)};
}

RECT client_rect_on_screen(const Window& w) {
    POINT o = client_origin_on_screen(w);
    return RECT{o.x, o.y, static_cast<std::int16_t>(o.x + width(w.client)),
                static_cast<std::int16_t>(o.y + height(w.client))};
}

HTASK current_task() { return GetCurrentTask(); }

}  // namespace win16::user
