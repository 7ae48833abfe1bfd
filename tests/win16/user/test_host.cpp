/*
 * Replaces real waiting with scripted steps and jumps of the virtual clock; wait() tells a poll,
 * which is only counted, from a blocking wait, whose deadline is recorded.
 */
#include "test_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "win16/runtime.h"

namespace win16::user::testing {

void TestHost::wait(std::optional<DWORD> deadline) {
    DWORD now = GetTickCount();
    // The signed difference survives the tick wrap: deadline 0x10 seen at 0xFFFFFFF0 gives 32,
    // still in the future.
    if (deadline && static_cast<std::int32_t>(*deadline - now) <= 0) {
        ++polls;
        if (!poll_script_.empty()) {
            auto step = std::move(poll_script_.front());
            poll_script_.pop_front();
            step();
        }
        return;
    }
    deadlines.push_back(deadline);
    if (!script_.empty()) {
        auto step = std::move(script_.front());
        script_.pop_front();
        step();
        return;
    }
    if (deadline) {
        set_virtual_clock(*deadline);
        return;
    }
    ADD_FAILURE() << "GetMessage would wait for ever: nothing queued, no timer, no scripted input";
    PostQuitMessage(-1);
}

void TestHost::sleep(DWORD ms) { advance_virtual_clock(ms); }

}  // namespace win16::user::testing
