// What every effect is: the rectangle it brings in, cut into pieces in the order they
// appear as its progress runs from 0 to steps().
#pragma once

#include <cstdint>

namespace dravelt {

// Pixels of the transferred rectangle, its top-left corner at (0, 0); right and bottom
// excluded.
struct Piece {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
};

struct Area {
    int width = 0;
    int height = 0;
};

class PieceSink {
public:
    virtual void add(const Piece& piece) = 0;

protected:
    ~PieceSink() = default;
};

class Effect {
public:
    virtual ~Effect() = default;

    // At least 1.
    virtual std::uint32_t steps() const = 0;
    // Hands over what progress from `from` to `to` adds (from <= to <= steps()): pieces that
    // overlap neither each other nor any piece of another range, so that over 0..steps()
    // every pixel of the area is handed over exactly once.
    virtual void pieces(std::uint32_t from, std::uint32_t to, PieceSink& sink) const = 0;
};

// The clipped piece of the area, empty when nothing of it lies inside.
inline Piece clip(const Piece& piece, Area area) {
    Piece p = piece;
    if (p.left < 0) p.left = 0;
    if (p.top < 0) p.top = 0;
    if (p.right > area.width) p.right = area.width;
    if (p.bottom > area.height) p.bottom = area.height;
    return p;
}

// Hands over the clipped piece when something of it is left.
inline void add_clipped(PieceSink& sink, const Piece& piece, Area area) {
    const Piece p = clip(piece, area);
    if (!p.empty()) sink.add(p);
}

}  // namespace dravelt
