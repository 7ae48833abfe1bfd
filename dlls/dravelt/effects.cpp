/*
 * Turns an effect id and the row's fields into an Effect built by shapes.h, and a speed into a
 * duration. make_effect and effect_name search the same table, so an id has a name exactly when it
 * has a maker. make_effect scales the grain to the area before the table's row passes it on to its
 * shape.
 */
#include "effects.h"

#include <algorithm>

#include "shapes.h"

namespace dravelt {

namespace {

constexpr DWORD kShortestMs = 300;
constexpr DWORD kLongestMs = 1500;
constexpr DWORD kMsPerSpeedUnit = 24;

// A dissolve's blocks and a board's squares would be specks at the grain of a strip.
constexpr int kBlockGrain = 4;
constexpr int kSquareGrain = 8;

struct Entry {
    WORD id;
    const char* name;
    std::unique_ptr<Effect> (*make)(Area area, int grain, WORD seed);
};

const Entry kTable[] = {
    {1, "wipe from the left", [](Area a, int g, WORD) { return make_wipe(a, Side::Left, g); }},
    {2, "wipe from the right", [](Area a, int g, WORD) { return make_wipe(a, Side::Right, g); }},
    {3, "wipe from the top", [](Area a, int g, WORD) { return make_wipe(a, Side::Top, g); }},
    {4, "wipe from the bottom", [](Area a, int g, WORD) { return make_wipe(a, Side::Bottom, g); }},
    {5, "block dissolve", [](Area a, int g, WORD seed) { return make_dissolve(a, kBlockGrain * g, seed); }},
    {7, "box closing in", [](Area a, int g, WORD) { return make_box(a, Box::ClosingIn, g); }},
    {8, "box opening out", [](Area a, int g, WORD) { return make_box(a, Box::OpeningOut, g); }},
    {9, "horizontal blinds", [](Area a, int g, WORD) { return make_blinds(a, Slats::Horizontal, g); }},
    {10, "vertical blinds", [](Area a, int g, WORD) { return make_blinds(a, Slats::Vertical, g); }},
    {11, "checkerboard", [](Area a, int g, WORD) { return make_checkerboard(a, kSquareGrain * g); }},
};

const Entry* find_entry(WORD id) {
    for (const Entry& entry : kTable) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

}  // namespace

// Kept in step with kTable by hand: an id added there belongs here too, before the closing 0.
const WORD kEffectIds[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 0};

std::unique_ptr<Effect> make_effect(WORD id, Area area, const RowFields& fields) {
    const Entry* entry = find_entry(id);
    if (entry == nullptr || area.width <= 0 || area.height <= 0) return nullptr;
    // A grain of 0 counts as 1. Grain 3 on 1024 x 768 gives 3 * 2 = 6, so the dissolve is asked
    // for blocks of 24.
    const int grain = std::max<int>(1, fields.grain) * piece_scale(area);
    return entry->make(area, grain, fields.seed);
}

const char* effect_name(WORD id) {
    const Entry* entry = find_entry(id);
    return entry != nullptr ? entry->name : nullptr;
}

// Speed 10 gives 540 ms; from speed 50 on, the cap holds.
DWORD duration_ms(WORD speed) { return std::min(kLongestMs, kShortestMs + kMsPerSpeedUnit * speed); }

int piece_scale(Area area) {
    constexpr int kTableScreen = 480;
    const int shorter = std::min(area.width, area.height);
    // Adding 240 rounds to the nearest: 600 gives 1, 720 gives 2. Below 240 the quotient is 0,
    // hence the floor of 1.
    return std::max(1, (shorter + kTableScreen / 2) / kTableScreen);
}

}  // namespace dravelt
