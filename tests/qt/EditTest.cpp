// The edit on its real widget: what keys, the mouse and the clipboard do to
// its text, and a text of millions of characters taken and given back whole,
// with the caret kept in sight.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <functional>

#include "TestSupport.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"
#include "qt/LineEdit.h"
#include "qt/QtAccess.h"
#include "qt/QtString.h"

namespace {

// An edit of the main window's size, alone in a window with the focus.
class Edit : public testing::Test {
protected:
    void SetUp() override
    {
        form_.SetClientSize(200, 100);
        edit_ = new TEdit(&form_);
        edit_->SetBounds(10, 10, 57, 28);
        edit_->SetParent(&form_);
        form_.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(form_)));
        edit_->SetFocus();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == Widget(); }, 10000));
    }

public:
    QWidget* Widget() const { return QtWidget(edit_); }
    LineEdit& Line() const { return *static_cast<LineEdit*>(Widget()); }
    QString Text() const { return ToQString(edit_->Text()); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Widget(), key, modifiers);
    }
    // The platform's keys for a standard action (Redo is Ctrl+Y on some
    // desktops, Ctrl+Shift+Z on others).
    void Key(QKeySequence::StandardKey action)
    {
        const QKeyCombination keys = QKeySequence::keyBindings(action).value(0)[0];
        QTest::keyClick(Widget(), keys.key(), keys.keyboardModifiers());
    }
    void Type(const QString& text) { QTest::keyClicks(Widget(), text); }

    bool CaretInSight() const
    {
        return Line().cursorPosition() >= Line().firstShown() && Line().textRect().contains(Line().cursorRect());
    }

protected:
    TForm form_{nullptr};
    TEdit* edit_ = nullptr;
};

}  // namespace

TEST_F(Edit, KeysEditTheText)
{
    struct Row {
        const char* name;
        QString before;
        std::function<void(Edit&)> keys;
        QString after;
        int cursor;
    };
    const Row rows[] = {
        {"typing at the end", "12", [](Edit& e) { e.Type("34"); }, "1234", 4},
        {"Home, then typing", "12",
         [](Edit& e) {
             e.Key(Qt::Key_Home);
             e.Type("0");
         },
         "012", 1},
        {"Left, then Backspace", "123",
         [](Edit& e) {
             e.Key(Qt::Key_Left);
             e.Key(Qt::Key_Backspace);
         },
         "13", 1},
        {"Delete at the start", "123",
         [](Edit& e) {
             e.Key(Qt::Key_Home);
             e.Key(Qt::Key_Delete);
         },
         "23", 0},
        {"Shift+Left selects, typing replaces", "123",
         [](Edit& e) {
             e.Key(Qt::Key_Left, Qt::ShiftModifier);
             e.Key(Qt::Key_Left, Qt::ShiftModifier);
             e.Type("9");
         },
         "19", 2},
        {"Ctrl+A, then typing replaces everything", "123",
         [](Edit& e) {
             e.Key(QKeySequence::SelectAll);
             e.Type("4");
         },
         "4", 1},
        // Where the selection was made leftwards: on Windows Right goes on
        // from the caret, elsewhere to the selection's end, both after it.
        {"Right ends a selection at its end", "123",
         [](Edit& e) {
             e.Key(Qt::Key_End);
             e.Key(Qt::Key_Left, Qt::ShiftModifier);
             e.Key(Qt::Key_Right);
             e.Type("x");
         },
         "123x", 4},
        {"End, after Home", "123",
         [](Edit& e) {
             e.Key(Qt::Key_Home);
             e.Key(Qt::Key_End);
             e.Type("4");
         },
         "1234", 4},
        {"Ctrl+Backspace takes the word before the caret", "12 34",
         [](Edit& e) { e.Key(Qt::Key_Backspace, Qt::ControlModifier); }, "12 ", 3},
        {"Ctrl+Left goes to the start of the word", "12 34",
         [](Edit& e) {
             e.Key(Qt::Key_Left, Qt::ControlModifier);
             e.Type("-");
         },
         "12 -34", 4},
        {"undo, then redo", "",
         [](Edit& e) {
             e.Type("12");
             e.Key(QKeySequence::Undo);
             e.Key(QKeySequence::Redo);
         },
         "12", 2},
        {"undo takes back the typing", "5",
         [](Edit& e) {
             e.Type("12");
             e.Key(QKeySequence::Undo);
         },
         "5", 1},
        // One character of two UTF-16 units goes as one.
        {"Delete of a character beyond 16 bits", QString::fromUtf8("a\U0001F600b"),
         [](Edit& e) {
             e.Key(Qt::Key_Left);
             e.Key(Qt::Key_Left);
             e.Key(Qt::Key_Delete);
         },
         "ab", 1},
        {"Backspace of a character beyond 16 bits", QString::fromUtf8("a\U0001F600"),
         [](Edit& e) { e.Key(Qt::Key_Backspace); }, "a", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        edit_->SetText(row.before.toStdU16String());
        row.keys(*this);
        EXPECT_EQ(Text(), row.after);
        EXPECT_EQ(Line().cursorPosition(), row.cursor);
    }
}

// Enter and Esc are the window's: the edit does not take them.
TEST_F(Edit, EnterAndEscapeAreNotTheEdits)
{
    edit_->SetText(u"30");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &press);
        EXPECT_FALSE(press.isAccepted());
        EXPECT_EQ(Text(), "30");
    }
}

TEST_F(Edit, TheClipboardTakesAndGivesTheText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    edit_->SetText(u"30");
    Key(QKeySequence::SelectAll);
    Key(QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), "30");

    clipboard->setText("1e2");
    Key(Qt::Key_Home);
    Key(QKeySequence::Paste);
    EXPECT_EQ(Text(), "1e230");

    Key(QKeySequence::SelectAll);
    Key(QKeySequence::Cut);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(clipboard->text(), "1e230");
}

// Tab into an edit selects its text; a double click selects a word, a third
// click everything.
TEST_F(Edit, TabAndTheMouseSelect)
{
    edit_->SetText(u"12 34");
    Line().setCursorPosition(0);
    QWidget other(QtWidget(form_));
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &other);
    Widget()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), Widget());
    EXPECT_EQ(Line().selectedText(), "12 34");

    Line().setCursorPosition(0);
    const QPoint onFirstWord(Line().cursorRect().left() + 3, Widget()->height() / 2);
    QTest::mouseDClick(Widget(), Qt::LeftButton, Qt::NoModifier, onFirstWord);
    EXPECT_EQ(Line().selectedText(), "12");
    QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, onFirstWord);
    EXPECT_EQ(Line().selectedText(), "12 34");
}

// A text far longer than the field: the caret stays in sight wherever it
// goes, the field shows the text about it, and the text is the one given.
TEST_F(Edit, TheCaretStaysInSightInALongText)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QString::number(i % 10);
    edit_->SetText(text.toStdU16String());
    EXPECT_TRUE(CaretInSight());
    EXPECT_GT(Line().firstShown(), int(text.size()) - 57);  // the end of the text is in sight
    Key(Qt::Key_Home);
    EXPECT_EQ(Line().firstShown(), 0);
    EXPECT_TRUE(CaretInSight());
    for (int i = 0; i < 40; ++i)
        Key(Qt::Key_Right);
    EXPECT_EQ(Line().cursorPosition(), 40);
    EXPECT_GT(Line().firstShown(), 0);
    EXPECT_TRUE(CaretInSight());
    Key(Qt::Key_End);
    Type("5");
    EXPECT_TRUE(CaretInSight());
    EXPECT_EQ(Text(), text + "5");
}

// No length limit of its own: a paste of millions of characters, of every
// kind, arrives whole, and goes on being edited.
TEST_F(Edit, APasteOfMillionsOfCharactersArrivesWhole)
{
    const QString piece = QString::fromUtf8("0123456789 +-.eE$x,\t\u00e1\u010d\U0001F600\n");
    QString text;
    while (text.size() < 3000000)
        text += piece;
    QGuiApplication::clipboard()->setText(text);
    edit_->SetText(u"30");
    Key(QKeySequence::SelectAll);
    Key(QKeySequence::Paste);
    EXPECT_TRUE(Text() == text) << "a text of " << Text().size() << " units arrived, not " << text.size();
    EXPECT_TRUE(CaretInSight());
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(Text() == text.chopped(1));
    Key(QKeySequence::Undo);
    Key(QKeySequence::Undo);
    EXPECT_EQ(Text(), "30");
}
