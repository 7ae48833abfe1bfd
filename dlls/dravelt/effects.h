// The effect table: which effect each id draws, and what the row's fields mean to it.
#pragma once

#include <memory>

#include <windows.h>

#include "effect.h"

namespace dravelt {

// Fields 2 to 4 of the caller's effect row.
struct RowFields {
    WORD grain = 0;  // field 2: how coarse the pieces are
    WORD seed = 0;   // field 3: the dissolve's order
    WORD speed = 0;  // field 4: how long the transition lasts
};

// Null for an id outside the table.
std::unique_ptr<Effect> make_effect(WORD id, Area area, const RowFields& fields);
// "wipe from the left", ...; null for an id outside the table.
const char* effect_name(WORD id);
// The effect ids of the table in increasing order, ending with 0.
extern const WORD kEffectIds[];

// 0.3 s, and 24 ms more for each unit of speed, up to 1.5 s.
DWORD duration_ms(WORD speed);
// The table's grains were chosen for a 640 x 480 screen: pieces grow with the area, by one
// more for every 480 pixels of its shorter side (rounded).
int piece_scale(Area area);

}  // namespace dravelt
