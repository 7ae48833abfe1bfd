#include "shell/random.h"

namespace {

DWORD random_state = 1;

}  // namespace

void seed_random(WORD seed) { random_state = seed; }

// A linear congruential step; the draw is bits 16 to 30 of the new state.
WORD next_random() {
    random_state = random_state * 22695477u + 1u;
    return static_cast<WORD>((random_state >> 16) & 0x7FFF);
}
