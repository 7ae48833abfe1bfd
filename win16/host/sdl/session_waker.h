// SDL cannot wait on a descriptor, so a small thread watches the session's request socket
// and calls `wake` (which pushes an event of the host's own into SDL's queue). It watches
// again only after the program has looked at its queue (where the window manager serves the
// requests), so that a request not yet read cannot flood SDL with wake-ups.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace win16::sdl {

class SessionWaker {
public:
    // `wake` runs on the watching thread.
    explicit SessionWaker(std::function<void()> wake);
    ~SessionWaker();
    SessionWaker(const SessionWaker&) = delete;
    SessionWaker& operator=(const SessionWaker&) = delete;

    // At the start of every wait: the requests that woke us have been served, watch `fd`
    // (the session's request descriptor, -1 outside a session) again.
    void rearm(int fd);
    void stop();

private:
    void run(int fd);

    std::function<void()> wake_;
    int stop_pipe_[2] = {-1, -1};
    int watched_fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = true;
    bool stopping_ = false;
};

}  // namespace win16::sdl
