#include "kernel/change_stamp.h"

#include <algorithm>
#include <cstdint>

namespace win16::kernel {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t nanoseconds(timespec time) {
    return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

bool same_time(timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The step the file system rounds its times to, as far as the change time tells it (a
// program can set the modification time, never the change time): no nanoseconds mean
// whole seconds, and FAT keeps only even ones; otherwise the largest power of ten that
// divides the nanoseconds is at least the step (exFAT keeps 10 ms, NTFS 100 ns).
std::int64_t rounding_step(timespec changed) {
    if (changed.tv_nsec == 0) return 2 * kNanosecondsPerSecond;
    std::int64_t step = 1;
    while (step < kNanosecondsPerSecond / 10 && changed.tv_nsec % (step * 10) == 0) step *= 10;
    return step;
}

}  // namespace

bool ChangeStamp::operator==(const ChangeStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           same_time(modified, other.modified) && same_time(changed, other.changed);
}

ChangeStamp change_stamp_of(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

timespec stamp_clock_now() {
    timespec now{};
    // File times come from the coarse real-time clock (or a finer one, never earlier).
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// Any change after the stat is stamped no earlier than the clock read before it, rounded
// down to the file system's step; when that lies past both times, every such change shows.
// A time in the future (a clock set back, a hand-set modification time) is never settled.
bool is_settled(const ChangeStamp& stamp, timespec clock_before_stat) {
    const std::int64_t latest = std::max(nanoseconds(stamp.modified), nanoseconds(stamp.changed));
    return latest + rounding_step(stamp.changed) <= nanoseconds(clock_before_stat);
}

}  // namespace win16::kernel
