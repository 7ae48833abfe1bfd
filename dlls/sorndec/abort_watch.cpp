#include "abort_watch.h"

namespace sorndec {

bool AbortWatch::ask() {
    if (stopped_) return true;
    // This runs inside libjpeg's frames: nothing may unwind through them.
    try {
        if (poll_ != nullptr) poll_();
        if (callback_ != nullptr) {
            ++calls_;
            if (callback_() != 0) stopped_ = true;
        }
    } catch (...) {
        stopped_ = true;
    }
    return stopped_;
}

}  // namespace sorndec
