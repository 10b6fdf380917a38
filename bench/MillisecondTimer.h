#pragma once

// Shared by the two wake-up floors: a 1 ms timerfd on CLOCK_MONOTONIC and
// the clocks they are read against.
#include <sys/timerfd.h>

#include <ctime>

namespace bench {

inline double Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A timerfd that expires every millisecond from one millisecond on; -1 if
// the kernel has none.
inline int OpenMillisecondTimer(int flags)
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, flags);
    if (fd < 0)
        return fd;
    itimerspec period{};
    period.it_interval.tv_nsec = 1000000;
    period.it_value = period.it_interval;
    timerfd_settime(fd, 0, &period, nullptr);
    return fd;
}

}  // namespace bench
