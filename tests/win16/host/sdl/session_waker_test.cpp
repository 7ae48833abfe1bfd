// The SDL host's watcher of the session's request socket, on a pipe: it wakes once per
// arming, for as long as the descriptor is readable, and stops cleanly.
#include "host/sdl/session_waker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace win16::sdl {
namespace {

class Wakes {
public:
    void count() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    // The count once it reached `n` (or what it was when patience ran out, to fail on).
    int reach(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return count_ >= n; });
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    void take() {
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
    int fds[2];
};

TEST(SessionWaker, WakesOncePerArmingWhileARequestWaits) {
    Wakes wakes;
    Pipe requests;
    SessionWaker waker([&] { wakes.count(); });
    waker.rearm(requests.fds[0]);
    requests.put();
    EXPECT_EQ(wakes.reach(1), 1);

    // Served (read) before the next wait: armed again, it sleeps until the next request.
    requests.take();
    waker.rearm(requests.fds[0]);
    requests.put();
    requests.put();
    EXPECT_EQ(wakes.reach(2), 2);

    // Not served yet at the next wait: it wakes again, once.
    waker.rearm(requests.fds[0]);
    EXPECT_EQ(wakes.reach(3), 3);
    waker.stop();
}

TEST(SessionWaker, FollowsANewDescriptorAndWatchesNothingOutsideASession) {
    Wakes wakes;
    Pipe first;
    Pipe second;
    SessionWaker waker([&] { wakes.count(); });
    waker.rearm(-1);
    waker.rearm(first.fds[0]);
    waker.rearm(second.fds[0]);
    second.put();
    EXPECT_EQ(wakes.reach(1), 1);
}

}  // namespace
}  // namespace win16::sdl
