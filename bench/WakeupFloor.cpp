// bench_wakeup_floor [SECONDS]: the least a process can pay for 1,000
// wake-ups a second on this machine: a bare loop that sleeps in poll on a
// 1 ms timerfd and reads it, with no event loop and no drawing. Prints
// "floor WAKEUPS_PER_S CPU_PERCENT US_PER_WAKEUP".
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "MillisecondTimer.h"

using bench::Seconds;

int main(int argc, char* argv[])
{
    const double duration = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int fd = bench::OpenMillisecondTimer(TFD_CLOEXEC);
    if (fd < 0) {
        std::perror("timerfd_create");
        return 1;
    }

    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    long wakeups = 0;
    double wall = wall0;
    while (wall - wall0 < duration) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, -1);
        std::uint64_t expirations = 0;
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations)
            ++wakeups;
        wall = Seconds(CLOCK_MONOTONIC);
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    std::printf("floor %.1f %.3f %.2f\n", wakeups / (wall - wall0), cpu / (wall - wall0) * 100, cpu / wakeups * 1e6);
    return 0;
}
