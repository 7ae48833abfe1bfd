// The BitBlt a transition stands for, once its arguments are known to be good, and the
// painter that copies pieces of it.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

#include "effect.h"

namespace dravelt {

struct Transfer {
    HDC dest;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HDC source;
    int source_x = 0;
    int source_y = 0;
    DWORD rop = 0;

    Area area() const { return Area{width, height}; }
};

// Null when the arguments cannot make a transition: a width or height below 1, a raster
// operation that is none, a bad destination, a source that is no memory DC with a bitmap,
// or a source rectangle not wholly inside that bitmap.
std::optional<Transfer> checked_transfer(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                                         int source_y, DWORD rop);

// Whether drawing the transfer piece by piece ends on the picture one BitBlt makes: the
// pieces are cut in pixels, so both DCs must map one unit to one pixel, and a source that
// is its own destination would read pixels an earlier piece has already changed.
bool can_draw_in_pieces(const Transfer& transfer);

// The plain BitBlt of the whole transfer.
void draw_at_once(const Transfer& transfer);

// Collects one frame's pieces and copies them, one BitBlt per run of pieces that touch
// along a row.
class Painter final : public PieceSink {
public:
    explicit Painter(const Transfer& transfer) : transfer_(transfer) {}

    void add(const Piece& piece) override { pending_.push_back(piece); }
    void flush();

private:
    void copy(const Piece& piece) const;

    Transfer transfer_;
    std::vector<Piece> pending_;
};

}  // namespace dravelt
