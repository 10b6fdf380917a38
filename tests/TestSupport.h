#pragma once
// Helpers for tests that answer the program's real modal boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;      // left to right
    QString defaultButton;
    QString focusedButton;
    int count = 0;
};

// Polls for the next modal message box and hands it to `answer`, which
// must close it. Safe to arm before the action that opens the box.
inline void AnswerNextBox(std::function<void(QMessageBox&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(2);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        (void)QTest::qWaitForWindowActive(box);  // the box takes the focus first
        answer(*box);
    });
    poll->start();
}

// Runs a real event loop until `done` holds or `ms` pass. (QTest::qWaitFor
// sleeps between its rounds, which starves a 1 ms timer that does not make
// up missed ticks.)
inline bool WaitUntil(const std::function<bool()>& done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

inline void Spin(int ms)
{
    WaitUntil([] { return false; }, ms);
}

inline void Record(QMessageBox& box, SeenBox& seen)
{
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.buttons.clear();
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* l, QAbstractButton* r) { return l->mapToGlobal(QPoint()).x() < r->mapToGlobal(QPoint()).x(); });
    for (QAbstractButton* b : buttons)
        seen.buttons << b->text();
    seen.defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    seen.focusedButton = focused ? focused->text() : QString();
    ++seen.count;
}

// Presses a key as the user would: into whatever has the focus in the box.
inline void PressKey(QMessageBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &box)
        target = &box;
    QTest::keyClick(target, key, modifiers);
}

inline void AnswerWithKey(Qt::Key key, SeenBox* seen = nullptr, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    AnswerNextBox([=](QMessageBox& box) {
        if (seen)
            Record(box, *seen);
        PressKey(box, key, modifiers);
    });
}
