// What the library asks of the runtime it is loaded into: the host's pauses, frames and
// poll points, the input queue, and the record of transitions drawn.
#pragma once

#include <windows.h>

namespace dravelt {

// A host is installed: frames can be paced and shown.
bool host_available();
void pause_ms(DWORD ms);
// The frame is finished: the host shows it.
void present_frame();
// Between two frames: the host may act (the headless script's `at transition` commands,
// the real devices' input reaching the queue).
void poll_host();

// Removes and gives the first queued input message that `accept` accepts, leaving the rest
// in order; false when there is none.
bool take_queued_input(bool (*accept)(const MSG& message), MSG* taken);

void note_transition_began(WORD effect);
void note_transition_ended(bool stopped);

}  // namespace dravelt
