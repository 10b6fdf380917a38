// Test build only: the real program, for a desktop where no input of ours can
// reach it (a headless compositor without a virtual keyboard). SIGUSR1 presses
// "Konec" as a click would, so that the closing question opens.
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>

#include "app/Unit1.h"
#include "platform/TimerSource.h"

namespace {

// Before main, while the process has one thread: every thread started later
// inherits the blocked signal, so only the signalfd sees it.
const int signalFd = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}();

// The window's timer is the first thing to ask for a source, once the
// application exists: the notifier is set up there.
std::unique_ptr<TimerSource> OpenSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    static QSocketNotifier* notifier = nullptr;
    if (!notifier && signalFd >= 0) {
        notifier = new QSocketNotifier(signalFd, QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            signalfd_siginfo info{};
            while (read(signalFd, &info, sizeof info) == sizeof info)
                if (Form1)
                    Form1->Button2->Click();
        });
    }
    return OpenSystemTimerSource(intervalMs, std::move(tick), pacing);
}

const bool installed = (SetTimerSourceFactory(OpenSource), true);

}  // namespace
