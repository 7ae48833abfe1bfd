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

// Removes every queued input that stops a transition; true when there was any.
bool take_stopping_input();

void note_transition_began(WORD effect);
void note_transition_ended(bool stopped);

}  // namespace dravelt
