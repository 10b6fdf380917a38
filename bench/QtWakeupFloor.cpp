// bench_qt_wakeup_floor [SECONDS]: what 1,000 wake-ups a second cost a Qt
// program that does nothing else: an empty shown window, and a 1 ms timerfd
// read through a QSocketNotifier in Qt's event loop, as the program's own
// timer source does. Measured for SECONDS after a second to settle. Prints
// "qtfloor WAKEUPS_PER_S CPU_PERCENT US_PER_WAKEUP".
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "MillisecondTimer.h"

using bench::Seconds;

int main(int argc, char* argv[])
{
    const double duration = argc > 1 ? std::atof(argv[1]) : 3.0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 200);
    window.show();

    const int fd = bench::OpenMillisecondTimer(TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        std::perror("timerfd_create");
        return 1;
    }

    long wakeups = 0;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        std::uint64_t expirations = 0;
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations)
            ++wakeups;
    });

    double wall0 = 0, cpu0 = 0;
    QTimer::singleShot(1000, [&] {
        wakeups = 0;
        wall0 = Seconds(CLOCK_MONOTONIC);
        cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        QTimer::singleShot(int(duration * 1000), [&] {
            const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
            const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
            std::printf("qtfloor %.1f %.3f %.2f\n", wakeups / wall, cpu / wall * 100,
                        wakeups ? cpu / wakeups * 1e6 : 0.0);
            QCoreApplication::quit();
        });
    });
    const int status = app.exec();
    close(fd);
    return status;
}
