/*
 * Passes each call on to the win16 runtime and keeps no state of its own.
 */
#include "host_services.h"

#include "win16/host.h"
#include "win16/runtime.h"

namespace dravelt {

bool host_available() { return win16::host::installed(); }

void pause_ms(DWORD ms) { win16::host::current().sleep(ms); }

void present_frame() { win16::host::current().present(); }

void poll_host() { win16::host::current().poll(win16::host::PollPoint::Transition); }

bool take_queued_input(bool (*accept)(const MSG& message), MSG* taken) {
    const auto message = win16::take_queued_input(accept);
    // `taken` is written only when a message was found; on false it keeps its old contents.
    if (message) *taken = *message;
    return message.has_value();
}

void note_transition_began(WORD effect) { win16::transition_began(effect); }

void note_transition_ended(bool stopped) { win16::transition_ended(stopped); }

}  // namespace dravelt
