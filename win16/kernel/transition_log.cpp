// The record of transitions drawn: a count for the headless host's `at transition N` and the
// last few effects for the `state` report.
#include <deque>

#include "win16/runtime.h"

namespace win16 {

namespace {

std::uint32_t begun = 0;
std::deque<TransitionRecord> recent;

}  // namespace

void transition_began(WORD effect) {
    ++begun;
    recent.push_back(TransitionRecord{effect, false});
    if (recent.size() > kTransitionsKept) recent.pop_front();
}

void transition_ended(bool stopped) {
    if (!recent.empty()) recent.back().stopped = stopped;
}

std::uint32_t transitions_begun() { return begun; }

std::vector<TransitionRecord> recent_transitions() { return {recent.begin(), recent.end()}; }

}  // namespace win16
