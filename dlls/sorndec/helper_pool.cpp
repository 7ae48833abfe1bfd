#include "helper_pool.h"

#include <algorithm>
#include <system_error>

#include "spin_wait.h"

namespace sorndec {

HelperPool& HelperPool::instance() {
    static HelperPool pool;
    return pool;
}

HelperPool::~HelperPool() {
    {
        std::lock_guard lock(mutex_);
        leaving_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool HelperPool::offer(HelperTask& task, unsigned wanted) {
    {
        std::lock_guard lock(mutex_);
        if (task_ != nullptr || leaving_) return false;
        // Threads come on first use; one the system refuses means fewer helpers.
        while (threads_.size() < kThreads) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        task.places_ = std::min<unsigned>(wanted, static_cast<unsigned>(threads_.size()));
        if (task.places_ == 0) return false;
        task_ = &task;
        wanted = task.places_;
    }
    // A helper woken for nothing costs a wake-up through the system: wake no more than
    // there are places.
    for (unsigned i = 0; i < wanted; ++i) work_.notify_one();
    return true;
}

void HelperPool::withdraw(HelperTask& task) {
    {
        std::lock_guard lock(mutex_);
        if (task_ == &task) task_ = nullptr;
        task.places_ = 0;
    }
    const auto nobody_inside = [&] { return task.inside_.load(std::memory_order_acquire) == 0; };
    // Whoever is inside is working and leaves soon; only a helper held up for long is
    // waited for asleep.
    if (spin_briefly(nobody_inside)) return;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, nobody_inside);
}

void HelperPool::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return leaving_ || (task_ != nullptr && task_->places_ > 0); });
        if (leaving_) return;
        HelperTask* task = task_;
        --task->places_;
        task->inside_.fetch_add(1, std::memory_order_relaxed);
        lock.unlock();
        try {
            task->body_();
        } catch (...) {
            // The body reports its own failures; nothing may end a helper.
        }
        lock.lock();
        // The last touch of the task: once nobody is inside, close() may return.
        if (task->inside_.fetch_sub(1, std::memory_order_acq_rel) == 1) finished_.notify_all();
    }
}

bool HelperTask::open(unsigned wanted) {
    is_open_ = HelperPool::instance().offer(*this, wanted);
    return is_open_;
}

void HelperTask::close() {
    if (!is_open_) return;
    is_open_ = false;
    HelperPool::instance().withdraw(*this);
}

}  // namespace sorndec
