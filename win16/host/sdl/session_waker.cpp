/*
 * Runs a thread that polls a descriptor and calls back once per arming. rearm() sets a flag under
 * the mutex; run() waits for it, polls, clears it and calls wake_. A changed descriptor or the
 * destructor ends the thread through stop(), which joins it before the pipe is closed.
 */
#include "host/sdl/session_waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace win16::sdl {

SessionWaker::SessionWaker(std::function<void()> wake) : wake_(std::move(wake)) {}

SessionWaker::~SessionWaker() { stop(); }

void SessionWaker::rearm(int fd) {
    if (fd != watched_fd_) {
        // Joined a session (or another one) since the last wait: watch the new descriptor.
        stop();
        watched_fd_ = fd;
        if (fd < 0 || ::pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
        // No thread runs at this point, so the flags can be set without the lock.
        stopping_ = false;
        armed_ = true;
        thread_ = std::thread([this, fd] { run(fd); });
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    changed_.notify_one();
}

void SessionWaker::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_one();
    }
    // The notify reaches a thread waiting to be armed, the byte one blocked in poll, which has no
    // timeout.
    const char byte = 0;
    (void)!::write(stop_pipe_[1], &byte, 1);
    thread_.join();
    ::close(stop_pipe_[0]);
    ::close(stop_pipe_[1]);
    stop_pipe_[0] = stop_pipe_[1] = -1;
    watched_fd_ = -1;
}

void SessionWaker::run(int fd) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return armed_ || stopping_; });
            if (stopping_) return;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN) || (fds[0].revents & POLLNVAL)) return;
        if (fds[0].revents & POLLIN) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Cleared before the callback, so that a rearm() following from it is not
                // overwritten.
                armed_ = false;
            }
            wake_();
        }
    }
}

}  // namespace win16::sdl
