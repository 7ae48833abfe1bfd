// A message loop nested inside a call (the system menu, moving a window, and the dialog
// manager's DialogBox): it runs until `finished` says so, offering each message to
// `filter` before the usual translation and dispatch. WM_QUIT ends it and is posted again
// for the outer loop, as Windows does.
#pragma once

#include <functional>

#include "win16/types.h"

namespace win16::user {

struct ModalLoop {
    std::function<bool()> finished;
    // True when the filter took care of the message.
    std::function<bool(MSG&)> filter;
};

// Returns false when WM_QUIT ended the loop.
bool run_modal_loop(const ModalLoop& loop);
int modal_depth();

}  // namespace win16::user
