#pragma once
// Helpers for tests that answer the program's real modal boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // left to right
    QString defaultButton;
    QString focusedButton;
    int count = 0;
};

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

// Waits until the box has the keyboard. (QTest::qWaitForWindowActive would
// not do: a box owned by a window counts as active as soon as its owner is.)
inline bool WaitForBoxActive(QWidget* box, int ms = 10000)
{
    return WaitUntil([box] { return QApplication::activeWindow() == box; }, ms);
}

// Answers the next modal message box with `answer`, which must close it:
// armed before the action that opens the box, it lives to the end of its
// scope, and fails the test there if no box came. So an answer never waits
// around for a later box that was not meant for it.
class [[nodiscard]] ExpectedBox {
public:
    explicit ExpectedBox(std::function<void(QMessageBox&)> answer)
    {
        poll_.setInterval(2);
        QObject::connect(&poll_, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll_.stop();
            came_ = true;
            (void)WaitForBoxActive(box);  // the box takes the focus first
            answer(*box);
        });
        poll_.start();
    }
    ExpectedBox(const ExpectedBox&) = delete;
    ExpectedBox& operator=(const ExpectedBox&) = delete;

    ~ExpectedBox()
    {
        poll_.stop();
        if (!came_)
            ADD_FAILURE() << "the message box this answer waited for never came";
    }

private:
    QTimer poll_;
    bool came_ = false;
};

inline ExpectedBox AnswerNextBox(std::function<void(QMessageBox&)> answer) { return ExpectedBox(std::move(answer)); }

// Waits, in a real event loop, until a 1 ms reference timer of the test's own
// has ticked `n` times: by then the loop has had that many chances to deliver
// any other tick. Used to show that something does NOT happen, without
// betting on how long a loaded machine takes.
inline void SpinTicks(int n)
{
    QEventLoop loop;
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    int seen = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] {
        if (++seen >= n)
            loop.quit();
    });
    reference.start(1);
    loop.exec();
}

inline void Record(QMessageBox& box, SeenBox& seen)
{
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.buttons.clear();
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* l, QAbstractButton* r) {
        return l->mapToGlobal(QPoint()).x() < r->mapToGlobal(QPoint()).x();
    });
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

inline std::function<void(QMessageBox&)> KeyAnswer(Qt::Key key, SeenBox* seen = nullptr,
                                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](QMessageBox& box) {
        if (seen)
            Record(box, *seen);
        PressKey(box, key, modifiers);
    };
}

inline ExpectedBox AnswerWithKey(Qt::Key key, SeenBox* seen = nullptr, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return ExpectedBox(KeyAnswer(key, seen, modifiers));
}

// Records the rectangles a widget is asked to repaint.
class PaintSpy : public QObject {
public:
    std::vector<QRect> rects;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }

    bool Covered(const QRect& r) const
    {
        QRegion all;
        for (const QRect& painted : rects)
            all += painted;
        return (QRegion(r) - all).isEmpty();
    }

    bool Touched(const QRect& r) const
    {
        for (const QRect& painted : rects)
            if (painted.intersects(r))
                return true;
        return false;
    }
};
