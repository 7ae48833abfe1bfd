// What tells whether a host file or directory changed since it was read: its device, inode,
// size and modification and change times to the nanosecond, and when such a stamp can be
// trusted at all (file systems stamp times with a coarse clock).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

namespace win16::kernel {

struct ChangeStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const ChangeStamp& other) const;
};

ChangeStamp change_stamp_of(const struct stat& info);

// The clock the kernel stamps file times with. Read it before the stat whose stamp is kept.
timespec stamp_clock_now();

// Whether a listing or text read after a stat that gave `stamp` may be kept for as long as
// the stamp stays the same. Not when the file's latest time could still be "now" at
// `clock_before_stat`: a change made after the read within the same tick of the file
// system's clock would leave every time as it was.
bool is_settled(const ChangeStamp& stamp, timespec clock_before_stat);

}  // namespace win16::kernel
