// The main window destroyed by another program (as XDestroyWindow does on
// X11) ends the event loop, every nested one too, with exit code 1 and one
// line on stderr.
#include <QStringList>
#include <QTimer>

#include "app/FormFixture.h"

TEST_F(MainWindow, LostMainWindowEndsTheProgramWithExitCode1)
{
    const struct {
        const char* name;
        bool questionOpen;
    } rows[] = {{"window alone", false}, {"closing question open", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool timedOut = false;
        QTimer::singleShot(0, [&] {
            if (!row.questionOpen) {
                Form1->DestroyedFromOutside();
                return;
            }
            const auto answer = AnswerNextBox([](QMessageBox&) { Form1->DestroyedFromOutside(); });
            Click(Form1->Button2);
        });
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(0);
        });
        timeout.start(10000);
        testing::internal::CaptureStderr();
        Application->Run();  // returns only once the loop has ended
        // (The offscreen platform adds notes of its own to stderr.)
        const QStringList said = QString::fromStdString(testing::internal::GetCapturedStderr()).split(u'\n');
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(Application->ExitCode(), 1);
        EXPECT_EQ(said.filter(QStringLiteral("lemniskata")),
                  QStringList{"lemniskata: the main window was destroyed by another program"});
    }
}
