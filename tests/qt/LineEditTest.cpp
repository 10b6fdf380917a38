// Our line edit side by side with Qt's own QLineEdit: the same scripts of
// real key, mouse, drop and input method events are played into both, of
// the same font and width, and after every step the text, caret, selection,
// undo and redo, the input method's caret and a screen reader's view must be
// the same. Texts too long for QLineEdit (it keeps 32,767 characters) are
// checked against our own rules below the table.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtGui/qpa/qplatformtheme.h>

#include "TestSupport.h"
#include "XInput.h"
#include "qt/LineEdit.h"
#include "qt/Typeface.h"

namespace {

// What the screen reader was told, one line an event.
std::vector<QString>* heard = nullptr;
// Whose events are heard: the field's; a menu's or a window's are no part
// of it (and come at times of their own).
const QObject* speaker = nullptr;

void Hear(QAccessibleEvent* event)
{
    if (!heard || (speaker && event->object() != speaker))
        return;
    QString line;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        line = QString("inserted %1 \"%2\" caret %3")
                   .arg(e->changePosition())
                   .arg(e->textInserted())
                   .arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        line = QString("removed %1 \"%2\" caret %3")
                   .arg(e->changePosition())
                   .arg(e->textRemoved())
                   .arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        line = QString("updated %1 \"%2\" -> \"%3\" caret %4")
                   .arg(e->changePosition())
                   .arg(e->textRemoved(), e->textInserted())
                   .arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        line = QString("selection %1-%2 caret %3")
                   .arg(e->selectionStart())
                   .arg(e->selectionEnd())
                   .arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextCaretMoved: {
        auto* e = static_cast<QAccessibleTextCursorEvent*>(event);
        line = QString("caret %1").arg(e->cursorPosition());
        break;
    }
    default:
        line = QString("event %1 of %2")
                   .arg(int(event->type()))
                   .arg(event->object() ? event->object()->metaObject()->className() : "?");
        break;
    }
    heard->push_back(line);
}

// Shows the window and makes it the active one. On an X server without a
// window manager nothing activates a window but the program itself.
bool ShowActive(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// What a user and a screen reader can tell of a line edit.
struct State {
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionEnd = -1;
    bool undo = false;
    bool redo = false;
    QString primary;  // the X selection, where the desktop has one
    QRect inputCaret;
    // A screen reader's view.
    QString readText;
    int readCursor = 0;
    int readSelectionStart = 0;
    int readSelectionEnd = 0;
    std::vector<int> offsets;  // at points across the field
    std::vector<QString> events;
    // The characters' boxes, on the screen, and the offset a point in the
    // left half of each box reads as. QLineEdit's boxes leave out its frame
    // and margins, and are a rounded advance wide; ours are where the
    // characters are drawn, so only ours are checked against the offsets.
    std::vector<QRect> boxes;
    std::vector<int> boxOffsets;

    bool operator==(const State& other) const
    {
        return std::tie(text, cursor, selectionStart, selectionEnd, undo, redo, primary, inputCaret, readText,
                        readCursor, readSelectionStart, readSelectionEnd, offsets, events) ==
            std::tie(other.text, other.cursor, other.selectionStart, other.selectionEnd, other.undo, other.redo,
                     other.primary, other.inputCaret, other.readText, other.readCursor, other.readSelectionStart,
                     other.readSelectionEnd, other.offsets, other.events);
    }
};

void PrintTo(const State& s, std::ostream* os)
{
    *os << '"' << s.text.toStdString() << "\" caret " << s.cursor << " selection " << s.selectionStart << '-'
        << s.selectionEnd << " undo " << s.undo << " redo " << s.redo << " primary \"" << s.primary.toStdString()
        << "\" input caret " << s.inputCaret.x() << ',' << s.inputCaret.y() << ' ' << s.inputCaret.width() << 'x'
        << s.inputCaret.height() << "; read \"" << s.readText.toStdString() << "\" caret " << s.readCursor
        << " selection " << s.readSelectionStart << '-' << s.readSelectionEnd << "; boxes";
    for (const QRect& r : s.boxes)
        *os << ' ' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
    *os << "; offsets";
    for (int o : s.offsets)
        *os << ' ' << o;
    *os << "; heard";
    for (const QString& e : s.events)
        *os << " [" << e.toStdString() << ']';
}

// One of the two edits.
class Field {
public:
    virtual ~Field() = default;
    virtual QWidget* Widget() const = 0;
    virtual State Now() const = 0;
};

State Read(QWidget* widget, State s)
{
    widget->repaint();  // QLineEdit scrolls as it paints
    if (QGuiApplication::clipboard()->supportsSelection())
        s.primary = QGuiApplication::clipboard()->text(QClipboard::Selection);
    s.inputCaret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* t = a ? a->textInterface() : nullptr;
    if (t) {
        s.readText = t->text(0, t->characterCount());
        s.readCursor = t->cursorPosition();
        if (t->selectionCount() > 0)
            t->selection(0, &s.readSelectionStart, &s.readSelectionEnd);
        for (int i = 0; i < t->characterCount(); ++i) {
            const QRect box = t->characterRect(i);
            s.boxes.push_back(box);
            s.boxOffsets.push_back(
                box.isEmpty() ? -1 : t->offsetAtPoint(QPoint(box.left() + box.width() / 4, box.center().y())));
        }
        for (int x = 0; x < widget->width(); x += 3)
            s.offsets.push_back(t->offsetAtPoint(widget->mapToGlobal(QPoint(x, widget->height() / 2))));
    }
    return s;
}

// Either side of a row: our LineEdit or QLineEdit, read through the same
// members.
template <class Edit> class Side final : public Field {
public:
    explicit Side(Edit* edit) : edit_(edit) {}
    QWidget* Widget() const override { return edit_; }
    State Now() const override
    {
        State s;
        s.text = edit_->text();
        s.cursor = edit_->cursorPosition();
        if (edit_->hasSelectedText()) {
            s.selectionStart = edit_->selectionStart();
            s.selectionEnd = edit_->selectionEnd();
        }
        s.undo = edit_->isUndoAvailable();
        s.redo = edit_->isRedoAvailable();
        return Read(edit_, s);
    }

private:
    Edit* edit_;
};
using Ours = Side<LineEdit>;
using Qts = Side<QLineEdit>;

// A point on the line of text: `fraction` of the way across character
// `offset`'s box, or past the end of the text. Taken from our edit's boxes
// the first time, the same point for both edits.
struct Spot {
    int offset;
    double fraction;
};

QPoint At(QWidget* widget, Spot spot)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* t = a->textInterface();
    const int count = t->characterCount();
    QRect box;
    if (spot.offset < count) {
        box = t->characterRect(spot.offset);
    } else {
        const QRect last = t->characterRect(count - 1);
        box = QRect(last.right() + 1 + (spot.offset - count) * last.width(), last.top(), last.width(), last.height());
    }
    const QPoint global(box.left() + int(spot.fraction * box.width()), box.center().y());
    return widget->mapFromGlobal(global);
}

struct Step {
    std::string name;
    std::function<void(QWidget*, std::optional<QPoint>&)> play;
    // While a preedit is pending, QLineEdit answers offsets past its text
    // for points over the preedit; ours keeps to the text.
    bool preeditPending = false;
};

Step Type(const QString& text)
{
    return {"type " + text.toStdString(), [text](QWidget* w, auto&) { QTest::keyClicks(w, text); }};
}

Step Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString(),
            [=](QWidget* w, auto&) { QTest::keyClick(w, key, modifiers); }};
}

// The platform's keys for a standard action.
Step Press(QKeySequence::StandardKey action)
{
    const QKeyCombination keys = QKeySequence::keyBindings(action).value(0)[0];
    return Press(keys.key(), keys.keyboardModifiers());
}

Step Click(Spot spot, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {"click " + std::to_string(spot.offset) + '+' + std::to_string(spot.fraction),
            [=](QWidget* w, std::optional<QPoint>& at) {
                if (!at)
                    at = At(w, spot);
                QTest::mouseClick(w, Qt::LeftButton, modifiers, *at);
            }};
}

Step DoubleClick(Spot spot)
{
    return {"double click " + std::to_string(spot.offset) + '+' + std::to_string(spot.fraction),
            [=](QWidget* w, std::optional<QPoint>& at) {
                if (!at)
                    at = At(w, spot);
                QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, *at);
            }};
}

// Whether `act` brought `target` an event of `type` (which it has handled
// by the time this returns).
bool Brought(QObject* target, QEvent::Type type, const std::function<void()>& act)
{
    struct Seen final : QObject {
        QEvent::Type type;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == type;
            return false;
        }
    } filter;
    filter.type = type;
    target->installEventFilter(&filter);
    act();
    const bool seen = WaitUntil([&] { return filter.seen; }, 10000);
    target->removeEventFilter(&filter);
    return seen;
}

// A drag with the left button from one spot to another, `below` pixels
// lower (above where negative). On an X server the pointer and its button
// are real.
Step Drag(Spot from, Spot to, int below = 0)
{
    return {"drag " + std::to_string(below), [=](QWidget* w, std::optional<QPoint>& at) {
                if (!at)
                    at = At(w, from);
                const QPoint end = At(w, to) - At(w, from) + *at + QPoint(0, below);
                if (OnXServer()) {
                    EXPECT_TRUE(Brought(w, QEvent::MouseButtonPress, [&] {
                        XPointerTo(w->mapToGlobal(*at));
                        XButton(1, true);
                    }));
                    // Across, then up or down; each move arrives before the
                    // next, as a hand makes them.
                    for (const QPoint to : {QPoint(end.x(), at->y()), end}) {
                        if (to != w->mapFromGlobal(QCursor::pos())) {
                            EXPECT_TRUE(Brought(w, QEvent::MouseMove, [&] { XPointerTo(w->mapToGlobal(to)); }));
                        }
                    }
                    EXPECT_TRUE(Brought(w, QEvent::MouseButtonRelease, [&] { XButton(1, false); }));
                    return;
                }
                QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, *at);
                QMouseEvent move(QEvent::MouseMove, end, w->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(w, &move);
                QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, end);
            }};
}

// A click of the middle button, which pastes the X selection where there
// is one; a real one on an X server.
Step MiddleClick(Spot spot)
{
    return {"middle click " + std::to_string(spot.offset) + '+' + std::to_string(spot.fraction),
            [=](QWidget* w, std::optional<QPoint>& at) {
                if (!at)
                    at = At(w, spot);
                if (!OnXServer()) {
                    QTest::mouseClick(w, Qt::MiddleButton, Qt::NoModifier, *at);
                    return;
                }
                EXPECT_TRUE(Brought(w, QEvent::MouseButtonRelease, [&] {
                    XPointerTo(w->mapToGlobal(*at));
                    XButton(2, true);
                    XButton(2, false);
                }));
            }};
}

// Another program (xclip) owns the X selection with `text`, as when text is
// selected there.
std::unique_ptr<QProcess> selectionOwner;

Step Primary(const QString& text)
{
    return {"X selection " + text.toStdString(), [=](QWidget* w, auto&) {
                if (!QGuiApplication::clipboard()->supportsSelection())
                    return;
                selectionOwner = std::make_unique<QProcess>();
                selectionOwner->start("xclip", {"-quiet", "-selection", "primary", "-i"});
                ASSERT_TRUE(selectionOwner->waitForStarted());
                selectionOwner->write(text.toUtf8());
                selectionOwner->closeWriteChannel();
                EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == text; },
                                      10000));
                // The hand moves on over the window, off the field. Taking the
                // selection back needs a time of the server's later than the
                // other program's, and Qt knows the server's time from the
                // events it gets.
                QWidget* window = w->window();
                const bool tracking = window->hasMouseTracking();
                window->setMouseTracking(true);
                for (const QPoint spot : {QPoint(window->width() - 10, window->height() - 5),
                                          QPoint(window->width() - 20, window->height() - 5)}) {
                    if (window->mapFromGlobal(QCursor::pos()) != spot) {
                        EXPECT_TRUE(Brought(window, QEvent::MouseMove, [&] { XPointerTo(window->mapToGlobal(spot)); }));
                        break;
                    }
                }
                window->setMouseTracking(tracking);
            }};
}

// The context menu, opened from the keyboard, and its item `item` chosen.
Step Menu(const QString& item)
{
    return {"menu " + item.toStdString(), [=](QWidget* w, auto&) {
                bool chosen = false;
                QTimer pick;
                QObject::connect(&pick, &QTimer::timeout, [&] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu || chosen)
                        return;
                    for (QAction* action : menu->actions()) {
                        if (action->text().remove(u'&').section(u'\t', 0, 0) == item) {
                            chosen = true;
                            menu->setActiveAction(action);
                            QTest::keyClick(menu, Qt::Key_Return);
                            return;
                        }
                    }
                });
                pick.start(5);
                const QPoint caret = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                QContextMenuEvent open(QContextMenuEvent::Keyboard, caret, w->mapToGlobal(caret));
                QCoreApplication::sendEvent(w, &open);
                // Until the menu is gone and the field's window has the
                // keyboard again. On a loaded machine the window may not
                // get it back by itself; the test then gives it back, and
                // what a screen reader hears of that is the test's, not the
                // field's.
                std::vector<QString>* const hearing = heard;
                EXPECT_TRUE(WaitUntil(
                    [&] {
                        if (!chosen || QApplication::activePopupWidget())
                            return false;
                        if (QApplication::activeWindow() != w->window() || QApplication::focusWidget() != w) {
                            heard = nullptr;
                            w->window()->activateWindow();
                            w->setFocus(Qt::OtherFocusReason);
                            return false;
                        }
                        return true;
                    },
                    10000));
                heard = hearing;
            }};
}

// Text dragged from elsewhere passes over the field at `spot` and goes on,
// without being dropped.
Step DragOver(Spot spot)
{
    return {"drag passing over", [=](QWidget* w, std::optional<QPoint>& at) {
                if (!at)
                    at = At(w, spot);
                QMimeData data;
                data.setText("passing");
                QDragEnterEvent enter(*at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &enter);
                QDragMoveEvent move(*at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &move);
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(w, &leave);
            }};
}

Step Drop(Spot spot, const QString& text)
{
    return {"drop " + text.toStdString(), [=](QWidget* w, std::optional<QPoint>& at) {
                if (!at)
                    at = At(w, spot);
                QMimeData data;
                data.setText(text);
                QDragEnterEvent enter(*at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &enter);
                QDragMoveEvent move(*at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &move);
                QDropEvent drop(*at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &drop);
            }};
}

// An input method's event: a preedit with its caret and formats, or a
// commit.
Step Compose(const QString& preedit, int caret, const QString& commit = QString())
{
    return {"compose " + preedit.toStdString() + " commit " + commit.toStdString(),
            [=](QWidget* w, auto&) {
                QList<QInputMethodEvent::Attribute> attributes;
                if (!preedit.isEmpty()) {
                    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, caret, 1);
                    QTextCharFormat underlined;
                    underlined.setFontUnderline(true);
                    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(preedit.size()),
                                                               underlined);
                }
                QInputMethodEvent event(preedit, attributes);
                if (!commit.isEmpty())
                    event.setCommitString(commit);
                QCoreApplication::sendEvent(w, &event);
            },
            !preedit.isEmpty()};
}

Step Clipboard(const QString& text)
{
    return {"clipboard " + text.toStdString(),
            [=](QWidget*, auto&) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }};
}

struct Row {
    const char* name;
    QString text;
    int cursor;
    std::vector<Step> steps;
};

class SideBySide : public testing::Test {
protected:
    // A screen reader is listening: the edits tell what changes.
    static void SetUpTestSuite()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QAccessible::installUpdateHandler(Hear);
    }
    static void TearDownTestSuite() { QAccessible::installUpdateHandler(nullptr); }

    void SetUp() override { ASSERT_TRUE(QAccessible::isActive()) << "nothing would be heard"; }

    // Plays the row into a fresh edit, one state a step.
    std::vector<State> Play(const Row& row, bool ours, int pixelSize, std::vector<std::optional<QPoint>>& points)
    {
        QWidget window;
        window.resize(200, 60);
        QWidget* widget;
        std::unique_ptr<Field> field;
        if (ours) {
            auto* edit = new LineEdit;
            edit->setParent(&window);
            edit->setText(row.text);
            edit->setCursorPosition(row.cursor);
            widget = edit;
            field = std::make_unique<Ours>(edit);
        } else {
            auto* edit = new QLineEdit(&window);
            edit->setText(row.text);
            edit->setCursorPosition(row.cursor);
            widget = edit;
            field = std::make_unique<Qts>(edit);
        }
        widget->setFont(WindowFont(pixelSize));
        widget->setGeometry(10, 10, 57, 28);
        // Apart on the screen, so that the X server's clicks into one are
        // not taken for double clicks with the other's.
        window.move(ours ? 0 : 300, 0);
        EXPECT_TRUE(ShowActive(window));
        widget->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(WaitUntil([widget] { return QApplication::focusWidget() == widget; }, 10000));
        QGuiApplication::clipboard()->setText(QString());
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
        std::vector<State> states;
        std::vector<QString> events;
        heard = &events;
        speaker = widget;
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            events.clear();
            row.steps[i].play(widget, points[i]);
            State s = field->Now();
            s.events = events;
            states.push_back(s);
        }
        heard = nullptr;
        speaker = nullptr;
        selectionOwner.reset();
        return states;
    }

    // At the fields' own font and at a smaller one, whose line and font
    // heights round to the same number of pixels.
    void Compare(const Row& row)
    {
        for (const int pixelSize : {16, 13})
            Compare(row, pixelSize);
    }

    void Compare(const Row& row, int pixelSize)
    {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(pixelSize);
        std::vector<std::optional<QPoint>> points(row.steps.size());
        const std::vector<State> ours = Play(row, true, pixelSize, points);
        const std::vector<State> theirs = Play(row, false, pixelSize, points);
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            SCOPED_TRACE(row.steps[i].name);
            if (row.steps[i].preeditPending) {
                State a = ours[i], b = theirs[i];
                a.offsets.clear();
                b.offsets.clear();
                EXPECT_EQ(a, b);
            } else {
                EXPECT_EQ(ours[i], theirs[i]);
            }
            int shown = 0;
            for (int offset = 0; offset < int(ours[i].boxes.size()); ++offset) {
                if (ours[i].boxes[offset].isEmpty())
                    continue;
                ++shown;
                EXPECT_EQ(ours[i].boxOffsets[offset], offset) << "the box of character " << offset;
            }
            EXPECT_TRUE(ours[i].text.isEmpty() || shown > 0) << "no character has a box";
        }
    }
};

const Spot End{100, 0.5};

TEST_F(SideBySide, DoubleClickSelectsAWord)
{
    const Row rows[] = {
        {"right half of the last character", "200", 0, {DoubleClick({2, 0.75}), Type("9")}},
        {"left half of a word's last character", "12 34", 0, {DoubleClick({1, 0.25})}},
        {"right half of a word's last character", "12 34", 0, {DoubleClick({1, 0.75})}},
        {"on the blank", "12 34", 0, {DoubleClick({2, 0.5})}},
        {"past the end", "12 34", 0, {DoubleClick(End)}},
        {"on a point", "12.5", 0, {DoubleClick({2, 0.5})}},
        {"right half of the blank", "12 34", 0, {DoubleClick({2, 0.75})}},
        {"between two points", "1..2 x", 0, {DoubleClick({2, 0.25}), Type("-")}},
        {"a third click selects everything", "12 34", 0, {DoubleClick({3, 0.5}), Click({3, 0.5})}},
    };
    for (const Row& row : rows)
        Compare(row);
}

TEST_F(SideBySide, Undo)
{
    const Row rows[] = {
        {"a run of Backspaces",
         "",
         0,
         {Type("abcd"), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace), Press(QKeySequence::Undo),
          Press(QKeySequence::Undo), Press(QKeySequence::Redo)}},
        {"a replaced selection",
         "12345",
         5,
         {Press(Qt::Key_Left, Qt::ShiftModifier), Press(Qt::Key_Left, Qt::ShiftModifier), Type("x"),
          Press(QKeySequence::Undo), Press(QKeySequence::Redo), Press(QKeySequence::Undo)}},
        {"a cut",
         "12345",
         1,
         {Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right, Qt::ShiftModifier), Press(QKeySequence::Cut),
          Press(QKeySequence::Undo)}},
        {"a paste over everything",
         "12",
         2,
         {Clipboard("345"), Press(QKeySequence::SelectAll), Press(QKeySequence::Paste), Press(Qt::Key_End), Type("6"),
          Press(QKeySequence::Undo), Press(QKeySequence::Undo), Press(QKeySequence::Undo)}},
        {"Delete runs",
         "abcdef",
         0,
         {Press(Qt::Key_Right), Press(Qt::Key_Delete), Press(Qt::Key_Delete), Press(QKeySequence::Undo)}},
        {"typing, a move, typing",
         "",
         0,
         {Type("ab"), Press(Qt::Key_Left), Type("c"), Press(QKeySequence::Undo), Press(QKeySequence::Undo),
          Press(QKeySequence::Redo), Press(QKeySequence::Redo)}},
        {"typing and Backspace in turn",
         "",
         0,
         {Type("ab"), Press(Qt::Key_Backspace), Type("c"), Press(QKeySequence::Undo), Press(QKeySequence::Undo),
          Press(QKeySequence::Undo)}},
        {"redo brings back the selection",
         "",
         0,
         {Type("abc"), Press(Qt::Key_Left, Qt::ShiftModifier), Type("X"), Press(QKeySequence::Undo),
          Press(QKeySequence::Undo), Press(QKeySequence::Redo)}},
        {"the menu's Delete is a step of its own",
         "",
         0,
         {Type("abcd"), Press(Qt::Key_Left, Qt::ShiftModifier), Press(Qt::Key_Left, Qt::ShiftModifier), Menu("Delete"),
          Type("X"), Press(QKeySequence::Undo)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

TEST_F(SideBySide, WordMoves)
{
    const Row rows[] = {
        {"Ctrl+Right through numbers and words",
         "12.5 abc-def",
         0,
         {Press(Qt::Key_Right, Qt::ControlModifier), Press(Qt::Key_Right, Qt::ControlModifier),
          Press(Qt::Key_Right, Qt::ControlModifier), Press(Qt::Key_Right, Qt::ControlModifier),
          Press(Qt::Key_Right, Qt::ControlModifier), Press(Qt::Key_Right, Qt::ControlModifier),
          Press(Qt::Key_Right, Qt::ControlModifier)}},
        {"Ctrl+Left back",
         "12.5 abc-def",
         12,
         {Press(Qt::Key_Left, Qt::ControlModifier), Press(Qt::Key_Left, Qt::ControlModifier),
          Press(Qt::Key_Left, Qt::ControlModifier), Press(Qt::Key_Left, Qt::ControlModifier),
          Press(Qt::Key_Left, Qt::ControlModifier), Press(Qt::Key_Left, Qt::ControlModifier)}},
        {"Alt+Backspace", "12 34", 5, {Press(Qt::Key_Backspace, Qt::AltModifier), Type("x")}},
        {"Ctrl+Backspace and undo",
         "12 34",
         5,
         {Press(Qt::Key_Backspace, Qt::ControlModifier), Press(QKeySequence::Undo)}},
        {"Ctrl+Delete and undo", "12 34", 0, {Press(Qt::Key_Delete, Qt::ControlModifier), Press(QKeySequence::Undo)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

TEST_F(SideBySide, Mouse)
{
    const Row rows[] = {
        {"click, shift click", "12345", 0, {Click({1, 0.25}), Click({3, 0.75}, Qt::ShiftModifier), Type("x")}},
        {"drag", "12345", 0, {Drag({1, 0.25}, {3, 0.75}), Press(Qt::Key_Backspace), Press(QKeySequence::Undo)}},
        // More than a few pixels below or above where it started, a drag
        // selects to the end or the start.
        {"drag ending below the field", "12345", 0, {Drag({1, 0.1}, {2, 0.1}, 18), Type("x")}},
        {"drag ending above the field", "12345", 0, {Drag({3, 0.1}, {2, 0.1}, -18), Type("x")}},
        {"drag ending a little lower", "12345", 0, {Drag({1, 0.1}, {2, 0.1}, 6), Type("x")}},
        {"middle click", "12345", 5, {MiddleClick({1, 0.25}), Type("x")}},
        {"middle click on a selection", "12345", 0, {Press(QKeySequence::SelectAll), MiddleClick({2, 0.25})}},
        {"middle click pastes the X selection, a step of its own",
         "",
         0,
         {Primary("XY"), Type("ab"), MiddleClick({2, 0.5}), Press(QKeySequence::Undo)}},
        {"a drag from elsewhere passing over",
         "12345",
         0,
         {Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right, Qt::ShiftModifier), DragOver({3, 0.75}),
          Type("x")}},
    };
    for (const Row& row : rows)
        Compare(row);
}

// Every key the edit handles puts its selection into the X selection.
TEST_F(SideBySide, XSelection)
{
    const Row rows[] = {
        {"undo selects again",
         "",
         0,
         {Type("abc"), Press(Qt::Key_Left, Qt::ShiftModifier), Type("X"), Primary("elsewhere"),
          Press(QKeySequence::Undo), MiddleClick({3, 0.5})}},
        {"a move keeps the selection's text",
         "abc",
         0,
         {Press(Qt::Key_End, Qt::ShiftModifier), Primary("elsewhere"), Press(Qt::Key_Right), MiddleClick({3, 0.5})}},
        {"Select All", "abc", 0, {Primary("elsewhere"), Press(QKeySequence::SelectAll), Press(QKeySequence::Copy)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

// Keys whose meaning is the desktop's: Windows' scheme on the offscreen
// platform, that of X11 (GNOME's and KDE's add to it) on an X server.
TEST_F(SideBySide, DesktopKeys)
{
    const Row rows[] = {
        {"Ctrl+Backspace at the start",
         "abc def",
         7,
         {Press(Qt::Key_Home), Press(Qt::Key_Backspace, Qt::ControlModifier), Type("x")}},
        {"Ctrl+Shift+Backspace",
         "12 34",
         5,
         {Press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier), Press(QKeySequence::Undo)}},
        {"Meta+Backspace", "12 34", 5, {Press(Qt::Key_Backspace, Qt::MetaModifier)}},
        {"Ctrl+Home", "abc", 3, {Press(Qt::Key_Home, Qt::ControlModifier), Type("X")}},
        {"Ctrl+End", "abc", 0, {Press(Qt::Key_End, Qt::ControlModifier), Type("X")}},
        {"Ctrl+Shift+Home", "abc", 3, {Press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier), Type("X")}},
        {"Ctrl+Shift+End", "abc", 0, {Press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier), Type("X")}},
        {"Ctrl+Shift+Insert",
         "ab",
         2,
         {Clipboard("clip"), Primary("sel"), Press(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier),
          Press(QKeySequence::Undo)}},
        {"Shift+Insert", "ab", 2, {Clipboard("clip"), Primary("sel"), Press(Qt::Key_Insert, Qt::ShiftModifier)}},
        {"Ctrl+K, Ctrl+D, Ctrl+U",
         "abcd",
         1,
         {Press(Qt::Key_K, Qt::ControlModifier), Press(QKeySequence::Undo), Press(Qt::Key_D, Qt::ControlModifier),
          Press(Qt::Key_U, Qt::ControlModifier), Press(QKeySequence::Undo)}},
        {"Ctrl+Alt+digit, Super+digit, Ctrl+digit",
         "",
         0,
         {Press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier), Press(Qt::Key_2, Qt::MetaModifier),
          Press(Qt::Key_3, Qt::ControlModifier)}},
        {"Right and Left from a selection",
         "12345",
         2,
         {Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right), Press(Qt::Key_Left, Qt::ShiftModifier),
          Press(Qt::Key_Left, Qt::ShiftModifier), Press(Qt::Key_Left)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

// A text wider than the field scrolls by pixels.
TEST_F(SideBySide, Scrolling)
{
    const QString wide = "1234567890 abc.def 12345";
    const Row rows[] = {
        {"typing past the right edge", "", 0, {Type("12345678"), Type("9"), Type("0"), Press(Qt::Key_Home)}},
        {"to the start and back",
         wide,
         24,
         {Press(Qt::Key_Home), Press(Qt::Key_End), Press(Qt::Key_Left, Qt::ControlModifier),
          Press(Qt::Key_Left, Qt::ControlModifier), Press(Qt::Key_Left, Qt::ControlModifier),
          Press(Qt::Key_Left, Qt::ControlModifier), Press(Qt::Key_Right, Qt::ShiftModifier)}},
        {"Backspace at the end of a scrolled text",
         wide,
         24,
         {Press(Qt::Key_Backspace), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace), Press(QKeySequence::Undo)}},
        {"clicks in a scrolled text", wide, 24, {Click({21, 0.75}), Click({22, 0.25}, Qt::ShiftModifier)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

TEST_F(SideBySide, Drops)
{
    const Row rows[] = {
        {"into the middle", "12345", 5, {Drop({2, 0.25}, "ab"), Press(QKeySequence::Undo)}},
        {"past the end", "12", 0, {Drop(End, "ab")}},
        {"onto a selection",
         "12345",
         0,
         {Press(Qt::Key_Right, Qt::ShiftModifier), Drop({3, 0.25}, "x"), Press(QKeySequence::Undo)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

TEST_F(SideBySide, InputMethods)
{
    const Row rows[] = {
        {"a preedit with its caret",
         "12",
         2,
         {Compose("abc", 1), Compose("abcd", 4), Compose("", 0, QString::fromUtf8("\u00e1")), Type("x")}},
        {"a preedit in the middle", "12", 1, {Compose("ab", 0), Compose("", 0, "c")}},
        {"a preedit over a selection",
         "12345",
         0,
         {Press(Qt::Key_Right, Qt::ShiftModifier), Compose("a", 1), Compose("", 0, "b"), Press(QKeySequence::Undo)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

TEST_F(SideBySide, ScreenReader)
{
    const Row rows[] = {
        {"Ctrl+A, Backspace", "12345", 5, {Press(QKeySequence::SelectAll), Press(Qt::Key_Backspace)}},
        {"typing, arrows", "", 0, {Type("ab"), Press(Qt::Key_Left), Press(Qt::Key_Left, Qt::ShiftModifier)}},
    };
    for (const Row& row : rows)
        Compare(row);
}

}  // namespace

namespace {

// Texts longer than QLineEdit holds: our edit alone.
class LongText : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QAccessible::installUpdateHandler(Hear);
    }
    static void TearDownTestSuite() { QAccessible::installUpdateHandler(nullptr); }

    void SetUp() override
    {
        window_.resize(200, 60);
        edit_ = new LineEdit;
        edit_->setParent(&window_);
        edit_->setFont(WindowFont(16));
        edit_->setGeometry(10, 10, 57, 28);
        ASSERT_TRUE(ShowActive(window_));
        edit_->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == edit_; }, 10000));
    }
    void TearDown() override { heard = nullptr; }

    // Drops `text` at the left edge of character `offset`.
    void Drop(const QString& text, int offset)
    {
        QMimeData data;
        data.setText(text);
        const QRect box = edit_->characterRect(offset);
        const QPoint at(box.left() + 1, box.center().y());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit_, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit_, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit_, &drop);
    }

    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    }

    QWidget window_;
    LineEdit* edit_ = nullptr;
};

}  // namespace

// A screen reader can use no more than QLineEdit holds: it is told of the
// first 32,767 characters of a long change, at the right place.
TEST_F(LongText, AScreenReaderIsToldOfTheFirst32767Characters)
{
    const QString digits(100000, u'7');
    std::vector<QString> events;
    heard = &events;
    edit_->setText("12");
    events.clear();
    Paste(digits);
    ASSERT_EQ(edit_->text(), digits);
    const QString told = QString("inserted 0 \"%1\" caret 32767").arg(QString(32767, u'7'));
    EXPECT_NE(std::find(events.begin(), events.end(), told), events.end());
    for (const QString& e : events)
        EXPECT_LT(e.size(), 32800) << e.left(40).toStdString();

    events.clear();
    QTest::keyClick(edit_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit_, Qt::Key_Backspace);
    EXPECT_EQ(edit_->text(), "");
    const std::vector<QString> expected = {"selection 0-100000 caret 100000",
                                           QString("removed 0 \"%1\" caret 0").arg(QString(32767, u'7')),
                                           "selection -1--1 caret 0", "caret 0"};
    EXPECT_EQ(events, expected);
}

// A long drop arrives whole, as a long paste does, and is one undo step.
TEST_F(LongText, ALongDropArrivesWhole)
{
    edit_->setText("12");
    const QString digits(3000000, u'4');
    Drop(digits, 1);
    ASSERT_EQ(edit_->text().size(), digits.size() + 2);
    EXPECT_TRUE(edit_->text().mid(1, digits.size()) == digits);  // dropped between 1 and 2
    EXPECT_EQ(edit_->cursorPosition(), digits.size() + 1);
    EXPECT_TRUE(edit_->textRect().contains(edit_->cursorRect()));
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit_->text(), "12");
}

// Rounds of Ctrl+A, a paste of ten million digits, End and a key: the
// history keeps what it may hold, and the last steps can still be undone.
TEST_F(LongText, TheUndoHistoryIsBounded)
{
    constexpr std::size_t Limit = std::size_t(32) << 20;
    QString before;
    for (int round = 0; round < 4; ++round) {
        const QString digits(10000000, QChar(u'0' + round));
        before = edit_->text();
        Paste(digits);
        QTest::keyClick(edit_, Qt::Key_End);
        QTest::keyClick(edit_, Qt::Key_5);
        ASSERT_EQ(edit_->text().size(), digits.size() + 1);
        EXPECT_LE(edit_->historySize(), Limit) << "round " << round;
    }
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit_->text(), QString(10000000, u'3'));
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit_->text() == before);
    EXPECT_EQ(edit_->selectedText().size(), before.size());  // the replaced text comes back selected
}

// Unfocused, the two draw the same pixels: frame, text and its place.
TEST(SideBySidePixels, TheSameTextLooksTheSame)
{
    for (const int pixelSize : {16, 13}) {
        for (const QString& text : {QString("12"), QString("30.5e2"), QString("1234567890 abc.def 12345"),
                                    QString::fromUtf8("P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd")}) {
            SCOPED_TRACE(text.toStdString());
            SCOPED_TRACE(pixelSize);
            QWidget window;
            window.resize(200, 100);
            LineEdit ours;
            QLineEdit theirs;
            for (QWidget* w : {static_cast<QWidget*>(&ours), static_cast<QWidget*>(&theirs)}) {
                w->setParent(&window);
                w->setFont(WindowFont(pixelSize));
            }
            ours.setGeometry(10, 10, 57, 28);
            theirs.setGeometry(10, 50, 57, 28);
            ours.setText(text);
            theirs.setText(text);
            QWidget elsewhere(&window);
            elsewhere.setFocusPolicy(Qt::StrongFocus);
            ASSERT_TRUE(ShowActive(window));
            elsewhere.setFocus();
            ASSERT_EQ(QApplication::focusWidget(), &elsewhere);
            for (const int cursor : {0, int(text.size())}) {
                ours.setCursorPosition(cursor);
                theirs.setCursorPosition(cursor);
                theirs.repaint();
                const QImage a = ours.grab().toImage(), b = theirs.grab().toImage();
                EXPECT_TRUE(a == b) << "caret at " << cursor;
                if (a != b) {
                    a.save(QString("/tmp/lineedit-ours-%1-%2.png").arg(pixelSize).arg(cursor));
                    b.save(QString("/tmp/lineedit-theirs-%1-%2.png").arg(pixelSize).arg(cursor));
                }
            }
        }
    }
}

// The suite runs under the desktop it was asked to run under
// (LEMNISKATA_KEY_SCHEME): its theme's key scheme is in force.
TEST(Desktop, TheKeySchemeIsTheDesktops)
{
    const QString asked = qEnvironmentVariable("LEMNISKATA_KEY_SCHEME");
    if (asked.isEmpty())
        GTEST_SKIP() << "no desktop asked for";
    EXPECT_TRUE(OnXServer());
    const int scheme = QGuiApplicationPrivate::platformTheme()->themeHint(QPlatformTheme::KeyboardScheme).toInt();
    const int expected = asked == "kde" ? QPlatformTheme::KdeKeyboardScheme
        : asked == "gnome"              ? QPlatformTheme::GnomeKeyboardScheme
                                        : QPlatformTheme::X11KeyboardScheme;
    EXPECT_EQ(scheme, expected) << asked.toStdString();
}

// Focused, the caret (not blinking here) inverts what it stands on, as
// QLineEdit's does: the text, and the selection at its edge.
TEST(SideBySidePixels, TheCaretLooksTheSame)
{
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    struct Case {
        const char* name;
        QString text;
        int anchor;
        int cursor;
    };
    const Case cases[] = {
        {"in the text", "1234", 2, 2},
        {"at the end", "1234", 4, 4},
        {"at the start of a selection", "1234", 3, 1},
        {"at the end of a selection", "1234", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage shots[2];
        for (const bool ours : {true, false}) {
            QWidget window;
            window.resize(100, 50);
            QWidget* widget;
            if (ours) {
                auto* edit = new LineEdit;
                edit->setParent(&window);
                edit->setText(c.text);
                widget = edit;
            } else {
                auto* edit = new QLineEdit(&window);
                edit->setText(c.text);
                widget = edit;
            }
            widget->setFont(WindowFont(16));
            widget->setGeometry(10, 10, 57, 28);
            ASSERT_TRUE(ShowActive(window));
            widget->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(WaitUntil([widget] { return QApplication::focusWidget() == widget; }, 10000));
            if (ours)
                static_cast<LineEdit*>(widget)->setSelection(c.anchor, c.cursor);
            else
                static_cast<QLineEdit*>(widget)->setSelection(c.anchor, c.cursor - c.anchor);
            widget->repaint();
            shots[ours ? 0 : 1] = widget->grab().toImage();
        }
        EXPECT_TRUE(shots[0] == shots[1]);
        if (shots[0] != shots[1]) {
            shots[0].save(QString("/tmp/lineedit-caret-ours-%1.png").arg(c.anchor * 10 + c.cursor));
            shots[1].save(QString("/tmp/lineedit-caret-theirs-%1.png").arg(c.anchor * 10 + c.cursor));
        }
    }
    QApplication::setCursorFlashTime(flash);
}
