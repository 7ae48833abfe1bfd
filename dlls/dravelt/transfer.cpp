#include "transfer.h"

#include <algorithm>

namespace dravelt {

namespace {

// Our GDI carries out every one of the 256 ternary raster operations, chosen by bits 16 to
// 23; like it, the library leaves the low word (Windows' hint of how to compute them)
// alone. Bits 24 to 31 belong to no raster operation.
constexpr DWORD kNotARasterOperation = 0xFF000000;

// The bitmap selected into a memory DC, found as Win16 programs find it: by selecting
// another one for a moment. Nothing when the DC is bad or no memory DC.
std::optional<BITMAP> selected_bitmap(HDC dc) {
    const HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
    if (!probe) return std::nullopt;
    const HGDIOBJ held = SelectObject(dc, probe);
    if (held) SelectObject(dc, held);
    DeleteObject(probe);
    BITMAP info{};
    if (!held || GetObject(held, sizeof info, &info) != static_cast<int>(sizeof info)) return std::nullopt;
    return info;
}

std::int16_t clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

bool inside_bitmap(HDC source, const BITMAP& bitmap, int x, int y, int width, int height) {
    POINT corners[2] = {{clamp16(x), clamp16(y)}, {clamp16(x + width), clamp16(y + height)}};
    if (!LPtoDP(source, corners, 2)) return false;
    const int left = std::min(corners[0].x, corners[1].x);
    const int right = std::max(corners[0].x, corners[1].x);
    const int top = std::min(corners[0].y, corners[1].y);
    const int bottom = std::max(corners[0].y, corners[1].y);
    return left >= 0 && top >= 0 && right <= bitmap.bmWidth && bottom <= bitmap.bmHeight;
}

}  // namespace

std::optional<Transfer> checked_transfer(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                                         int source_y, DWORD rop) {
    if (width <= 0 || height <= 0 || (rop & kNotARasterOperation) != 0) return std::nullopt;
    if (GetMapMode(dest) == 0) return std::nullopt;
    const auto bitmap = selected_bitmap(source);
    if (!bitmap || !inside_bitmap(source, *bitmap, source_x, source_y, width, height)) return std::nullopt;
    return Transfer{dest, x, y, width, height, source, source_x, source_y, rop};
}

bool can_draw_in_pieces(const Transfer& transfer) {
    return GetMapMode(transfer.dest) == MM_TEXT && GetMapMode(transfer.source) == MM_TEXT &&
           !(transfer.dest == transfer.source);
}

void draw_at_once(const Transfer& t) {
    BitBlt(t.dest, t.x, t.y, t.width, t.height, t.source, t.source_x, t.source_y, t.rop);
}

void Painter::flush() {
    std::sort(pending_.begin(), pending_.end(), [](const Piece& a, const Piece& b) {
        if (a.top != b.top) return a.top < b.top;
        if (a.bottom != b.bottom) return a.bottom < b.bottom;
        return a.left < b.left;
    });
    std::size_t i = 0;
    while (i < pending_.size()) {
        Piece run = pending_[i++];
        while (i < pending_.size() && pending_[i].top == run.top && pending_[i].bottom == run.bottom &&
               pending_[i].left == run.right) {
            run.right = pending_[i++].right;
        }
        copy(run);
    }
    pending_.clear();
}

void Painter::copy(const Piece& p) const {
    const Transfer& t = transfer_;
    BitBlt(t.dest, t.x + p.left, t.y + p.top, p.right - p.left, p.bottom - p.top, t.source, t.source_x + p.left,
           t.source_y + p.top, t.rop);
}

}  // namespace dravelt
