// Modules that look for input while they work (a transition between its frames) take just
// the input they stop for, leaving what the program must still see (a key release, F1) in
// its place. PeekMessage cannot do that: it can only take the first message of a range.
#include <algorithm>

#include "user/wm_state.h"
#include "win16/runtime.h"

namespace win16 {

std::optional<MSG> take_queued_input(InputFilter accept) {
    if (accept == nullptr) return std::nullopt;
    auto& input = user::wm_state().input;
    const auto it = std::find_if(input.begin(), input.end(),
                                 [accept](const user::QueuedMessage& q) { return accept(q.msg); });
    if (it == input.end()) return std::nullopt;
    // The key state GetKeyState answers stays as of the last message the program read: this
    // one never reaches the program.
    const MSG taken = it->msg;
    input.erase(it);
    return taken;
}

}  // namespace win16
