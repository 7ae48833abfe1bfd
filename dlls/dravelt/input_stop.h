// The input that stops a transition, taken out of the queue so that it reaches nobody.
#pragma once

namespace dravelt {

// Removes every queued input that stops a transition; true when there was any.
bool take_stopping_input();

}  // namespace dravelt
