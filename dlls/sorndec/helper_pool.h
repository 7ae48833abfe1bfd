// A few helper threads that live as long as the library, so that a decode neither starts
// nor joins threads: starting one costs more than a band of work, and a join (or any wait
// for a helper that has not woken yet) lasts until the system runs that helper, which on
// a busy host can take milliseconds.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sorndec {

class HelperPool;

// One piece of work for up to HelperPool::kThreads helpers at once. A helper that wakes
// after close() does not join in: the body must get its work done with any number of
// helpers, none included.
class HelperTask {
public:
    explicit HelperTask(std::function<void()> body) : body_(std::move(body)) {}
    ~HelperTask() { close(); }
    HelperTask(const HelperTask&) = delete;
    HelperTask& operator=(const HelperTask&) = delete;

    // Offers the body to up to `wanted` helpers, waking only as many; false when none can
    // be had (the pool is another decode's, or no thread could be started).
    bool open(unsigned wanted);
    // Lets no more helpers in, and returns once none is left inside the body.
    void close();

private:
    friend class HelperPool;

    std::function<void()> body_;
    std::atomic<unsigned> inside_{0};
    unsigned places_ = 0;  // helpers that may still come in (under the pool's lock)
    bool is_open_ = false;
};

class HelperPool {
public:
    static constexpr unsigned kThreads = 3;

    static HelperPool& instance();
    ~HelperPool();  // at unload: tells the helpers to leave, and waits for them

private:
    friend class HelperTask;
    HelperPool() = default;
    bool offer(HelperTask& task, unsigned wanted);
    void withdraw(HelperTask& task);
    void serve();

    std::mutex mutex_;
    std::condition_variable work_;      // helpers wait here for a task with places left
    std::condition_variable finished_;  // close() waits here when helpers take long
    std::vector<std::thread> threads_;
    HelperTask* task_ = nullptr;
    bool leaving_ = false;
};

}  // namespace sorndec
