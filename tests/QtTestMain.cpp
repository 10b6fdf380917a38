// Runs a suite on real Qt widgets under the offscreen platform, with the
// application object the program itself would have.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/TApplication.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    TApplication application(u"/usr/bin/lemniskata");
    return RUN_ALL_TESTS();
}
