#include "gdi/driver_calls.h"

#include <deque>

namespace win16::gdi {

namespace {

// Kept for tests, bounded so that a program running for days holds no more than this.
constexpr std::size_t kMostKept = 4096;

std::deque<EscapeCall> escapes;
std::deque<PaletteCall> palettes;

template <class T>
void keep(std::deque<T>& calls, const T& call) {
    if (calls.size() == kMostKept) calls.pop_front();
    calls.push_back(call);
}

}  // namespace

void record_escape_call(const EscapeCall& call) { keep(escapes, call); }
void record_palette_call(const PaletteCall& call) { keep(palettes, call); }

std::vector<EscapeCall> escape_calls() { return {escapes.begin(), escapes.end()}; }
std::vector<PaletteCall> palette_calls() { return {palettes.begin(), palettes.end()}; }

void clear_driver_calls() {
    escapes.clear();
    palettes.clear();
}

}  // namespace win16::gdi
