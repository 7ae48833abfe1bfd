// A host for window manager tests: waiting runs the next scripted step (input the test
// queued), else moves the virtual clock to the deadline; with neither, the test fails
// (the program would hang) and a quit message ends the waiting loop.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "win16/host.h"

namespace win16::user::testing {

class TestHost : public host::Host {
public:
    void wait(std::optional<DWORD> deadline) override;
    void poll(host::PollPoint) override {}
    void sleep(DWORD ms) override;
    void present() override {}
    std::optional<POINT> pointer_position() override { return real_pointer; }

    // Runs at the next blocking wait, one step per wait, in order.
    void then(std::function<void()> step) { script_.push_back(std::move(step)); }
    // Runs at the next poll (a wait with a deadline that is not in the future).
    void at_poll(std::function<void()> step) { poll_script_.push_back(std::move(step)); }

    // Where a real desktop's pointer is (over another program's window); none by default.
    std::optional<POINT> real_pointer;
    std::vector<std::optional<DWORD>> deadlines;  // every blocking wait's deadline
    int polls = 0;

private:
    std::deque<std::function<void()>> script_;
    std::deque<std::function<void()>> poll_script_;
};

}  // namespace win16::user::testing
