// Runs a suite on real Qt widgets under the offscreen platform, with the
// application object the program itself would have. The desktop is one
// screen of 2560 x 1600 (desktop.json), large enough for the window at
// every DPI the suites try, unless a suite is given a screen of its own
// (QT_QPA_PLATFORM=offscreen:configfile=...) or a real X server
// (QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/TApplication.h"

int main(int argc, char** argv)
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.contains(QLatin1String("configfile=")) && platform != QLatin1String("xcb"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LEMNISKATA_TEST_DESKTOP);
    testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    TApplication application(u"/usr/bin/lemniskata");
    return RUN_ALL_TESTS();
}
