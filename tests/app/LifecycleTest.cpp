#include <QCloseEvent>

#include "app/FormFixture.h"
#include "plot/Constants.h"
#include "qt/QtAccess.h"

// Activation happens once per process (here: once per window); closing a
// box, visiting another window, or minimising and restoring never repeats it.
TEST_F(MainWindow, ActivationRunsOnceSetsTAndFocusesTheTField)
{
    int activations = 0;
    const TNotifyEvent original = Form1->OnActivate;
    Form1->OnActivate = [&](TObject* sender) {
        ++activations;
        original(sender);
    };
    Show();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(Plot.t, -70.0);
    EXPECT_EQ(Focused(), "Edit1");

    Plot.t = 5.0;
    Type(Form1->Edit1, "abc");
    const auto answer = AnswerWithKey(Qt::Key_Return);
    Click(Form1->Button1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));
    EXPECT_EQ(Focused(), "Button1");  // back where it was, not in the t field

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QtWidget(Form1)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));
    EXPECT_EQ(Focused(), "Button1");

    QtWidget(Form1)->showMinimized();
    QApplication::processEvents();
    QtWidget(Form1)->showNormal();
    QtWidget(Form1)->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));

    EXPECT_EQ(activations, 1);
    EXPECT_EQ(Plot.t, 5.0);
}

TEST_F(MainWindow, KonecThenYesEndsTheEventLoop)
{
    bool timedOut = false;
    QTimer::singleShot(0, [] {
        const auto answer = AnswerWithKey(Qt::Key_Return);
        Click(Form1->Button2);
    });
    QTimer::singleShot(10000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    Application->Run();  // returns only once the loop has ended
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(Application->Terminated());
}

// "No" in any of its forms keeps the program running, with the focus back
// on "Konec", so that Enter asks again.
TEST_F(MainWindow, KonecThenAnythingButYesKeepsRunning)
{
    StopTimer();
    Show();
    struct Row {
        const char* name;
        std::function<void(QMessageBox&)> answer;
    };
    const Row rows[] = {
        {"No clicked", [](QMessageBox& b) { QTest::mouseClick(b.button(QMessageBox::No), Qt::LeftButton); }},
        {"Escape", [](QMessageBox& b) { ::PressKey(b, Qt::Key_Escape); }},
        {"N", [](QMessageBox& b) { ::PressKey(b, Qt::Key_N); }},
        {"the dialog's own close", [](QMessageBox& b) { b.close(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeenBox seen;
        const auto answer = AnswerNextBox([&](QMessageBox& b) {
            Record(b, seen);
            row.answer(b);
        });
        Click(Form1->Button2);
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.caption, "Confirm");
        EXPECT_EQ(seen.text, QString::fromUtf8("Opravdu chcete skončit?"));
        EXPECT_FALSE(Application->Terminated());
        EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));
        EXPECT_EQ(Focused(), "Button2");
        EXPECT_TRUE(QtWidget(Form1)->isVisible());
    }

    SeenBox again;
    const auto escape = AnswerWithKey(Qt::Key_Escape, &again);
    PressKey(Qt::Key_Return);  // Enter on the focused "Konec" asks again
    EXPECT_EQ(again.count, 1);
    EXPECT_FALSE(Application->Terminated());
}

// The window manager's close (close box, Alt+F4, taskbar menu) goes through
// the same question; "No" ignores the close.
TEST_F(MainWindow, WindowManagerCloseAsksTheSameQuestion)
{
    StopTimer();
    Show();
    SeenBox seen;
    const auto answer = AnswerWithKey(Qt::Key_N, &seen);
    EXPECT_FALSE(QtWidget(Form1)->close());
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "Confirm");
    EXPECT_TRUE(QtWidget(Form1)->isVisible());
    EXPECT_FALSE(Application->Terminated());
}

// The desktop's log-out query asks through the same path: only Yes consents.
TEST_F(MainWindow, CloseQueryConsentsOnlyOnYes)
{
    StopTimer();
    Show();
    {
        const auto no = AnswerWithKey(Qt::Key_N);
        EXPECT_FALSE(Form1->CloseQuery());
    }
    {
        const auto closed = AnswerNextBox([](QMessageBox& b) { b.close(); });
        EXPECT_FALSE(Form1->CloseQuery());
    }
    const auto yes = AnswerWithKey(Qt::Key_Y);
    EXPECT_TRUE(Form1->CloseQuery());
    EXPECT_FALSE(Application->Terminated());  // asking alone ends nothing
}

// Log-off: the question once. After "No" the program objects and goes on;
// after Yes the end of the session ends it without asking again.
TEST_F(MainWindow, LogOffAsksOnceAndEndsWithTheSession)
{
    StopTimer();
    Show();
    QObject watchdog;  // a box nobody expected would otherwise wait forever
    QTimer::singleShot(3000, &watchdog, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    SeenBox seen;
    const auto answer = AnswerWithKey(Qt::Key_N, &seen);
    EXPECT_FALSE(Application->QueryEndSession());
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text, QString::fromUtf8("Opravdu chcete skončit?"));

    const auto yes = AnswerWithKey(Qt::Key_Y, &seen);
    EXPECT_TRUE(Application->QueryEndSession());
    EXPECT_EQ(seen.count, 2);
    EXPECT_FALSE(Application->Terminated());  // it ends with the session, not before
    EXPECT_TRUE(QtWidget(Form1)->isVisible());

    QEvent quit(QEvent::Quit);  // how the end of the session arrives
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(seen.count, 2);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(QCoreApplication::exec(), 0);  // the posted end of the loop
}

// The session manager may end the session without having let the program
// ask (Die with no interaction before it, as after a save of type Local):
// the program ends at once with exit code 0 and shows nothing.
TEST_F(MainWindow, SessionEndWithoutAQuestionEndsWithoutAsking)
{
    Show();
    int boxes = 0;
    QTimer poll;  // a question would wait here for an answer: count it, close it
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxes;
            box->close();
        }
    });
    poll.start(2);
    QEvent quit(QEvent::Quit);  // how the session manager's Die arrives
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(QCoreApplication::exec(), 0);  // the posted end of the loop
    EXPECT_EQ(boxes, 0);
}

TEST_F(MainWindow, CurveGoesOnDrawingWhileTheQuestionIsOpen)
{
    Show();
    Plot = {-70.0, 1.0, 200};
    double atOpen = 0, atClose = 0;
    const auto answer = AnswerNextBox([&](QMessageBox& b) {
        atOpen = Plot.t;
        WaitUntil([&] { return Plot.t > atOpen + 10 * ParamStep.ToDouble(); }, 10000);
        atClose = Plot.t;
        ::PressKey(b, Qt::Key_Escape);
    });
    Click(Form1->Button2);
    EXPECT_GT(atClose, atOpen + 10 * ParamStep.ToDouble());
    const double after = Plot.t;
    EXPECT_TRUE(WaitUntil([&] { return Plot.t > after; }, 10000));  // and carries on from there
}
