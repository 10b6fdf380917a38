// Test build only: a timer source the system refuses, in place before the
// entry routine builds the window. It also answers the error box that
// follows, printing what the box showed, so that the check can run
// unattended.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "platform/TimerSource.h"

namespace {

std::unique_ptr<TimerSource> OpenRefusedTimerSource(unsigned, std::function<void()>, Pacing*)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        std::printf("caption: %s\nicon: %d\ntext: %s\n", qPrintable(box->windowTitle()), int(box->icon()),
                    qPrintable(box->text()));
        std::fflush(stdout);
        box->button(QMessageBox::Ok)->click();
    });
    poll->start(5);
    return nullptr;
}

const bool installed = (SetTimerSourceFactory(OpenRefusedTimerSource), true);

}  // namespace
