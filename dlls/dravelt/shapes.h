// The families of effects, each drawn at the piece size the table's row asks for.
#pragma once

#include <memory>

#include <windows.h>

#include "effect.h"

namespace dravelt {

// However a row's grain falls, an effect keeps this many steps where the area allows, so
// that it comes in over several frames.
constexpr int kLeastSteps = 8;

enum class Side { Left, Right, Top, Bottom };
enum class Slats { Horizontal, Vertical };
enum class Box { ClosingIn, OpeningOut };

// The picture comes in from one side, `strip` pixels at a time.
std::unique_ptr<Effect> make_wipe(Area area, Side from, int strip);
// Slats `slat` pixels deep, each filling one line at a time (top down, or left to right).
std::unique_ptr<Effect> make_blinds(Area area, Slats slats, int slat);
// A box whose edges move `step` pixels at a time on the longer side.
std::unique_ptr<Effect> make_box(Area area, Box motion, int step);
// Square blocks of `block` pixels in an order that looks random, the same for each seed.
std::unique_ptr<Effect> make_dissolve(Area area, int block, WORD seed);
// Squares of `square` pixels: the light squares of the board fill from their left edge,
// then the dark ones.
std::unique_ptr<Effect> make_checkerboard(Area area, int square);

}  // namespace dravelt
