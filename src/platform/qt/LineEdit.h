#pragma once
// Layer-internal: the single-line edit behind TEdit.
#include <QBasicTimer>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <vector>

// A single-line edit whose cost does not grow with its text. QLineEdit lays
// out and shapes its whole text on every change and every paint, so that a
// paste of a million digits keeps the program busy for seconds at each
// keystroke and caret blink. This edit lays out only the characters in
// sight: the text is scrolled by whole characters (grapheme clusters), and
// every measure is taken on a stretch of a few hundred characters around the
// caret. It has no length limit of its own.
//
// What it does is what a user of QLineEdit expects: typing and input
// methods, a caret that blinks, selection by keyboard and mouse (double
// click a word, triple click everything), the clipboard and the X11
// selection, undo and redo, the standard context menu; Tab selects the whole
// text; Enter and Esc are left to the window. Its frame and colours are the
// style's for a line edit. To a screen reader it is an editable text named
// by its label.
class LineEdit final : public QWidget {
public:
    LineEdit();
    ~LineEdit() override;

    const QString& text() const { return text_; }
    // Replaces the whole text, as a program does: no undo step, the caret
    // at the end.
    void setText(const QString& text);

    int cursorPosition() const { return cursor_; }
    bool hasSelectedText() const { return anchor_ != cursor_; }
    int selectionStart() const { return std::min(anchor_, cursor_); }
    int selectionEnd() const { return std::max(anchor_, cursor_); }
    QString selectedText() const { return text_.mid(selectionStart(), selectionEnd() - selectionStart()); }
    // Moves the caret; with `mark`, the selection runs from where it was
    // anchored to the caret.
    void setCursorPosition(int position, bool mark = false);
    void setSelection(int anchor, int cursor);
    void selectAll() { setSelection(0, int(text_.size())); }

    // What the user does with the keyboard or the context menu.
    void insert(const QString& text);  // in place of the selection
    void del();  // the selection, or the character after the caret
    void backspace();  // the selection, or the character before the caret
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool isUndoAvailable() const { return done_ > 0; }
    bool isRedoAvailable() const { return done_ < edits_.size(); }

    // The first character in sight, the part of the field the text is shown
    // in, and the caret's place, in sight or not.
    int firstShown() const { return first_; }
    QRect textRect() const { return TextRect(); }
    QRect cursorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One change of the text: `removed` taken out at `position`, `inserted`
    // put in its place. Typing extends the last edit while it goes on at its
    // end.
    struct Edit {
        int position;
        QString removed;
        QString inserted;
        bool typing;
    };

    // The text from `position` on, as far as `length` characters go, laid
    // out on one line.
    struct Stretch;

    void Replace(int from, int to, const QString& with, bool typing);
    void Apply(int position, int removeLength, const QString& insert);
    void Changed();
    void MoveCursor(int position, bool mark);
    void KeepCursorInSight();
    void CopyToSelection() const;
    bool HandleStandardKey(QKeyEvent* event);

    int NextCursor(int position) const;
    int PreviousCursor(int position) const;
    int NextWord(int position) const;
    int PreviousWord(int position) const;

    QRect TextRect() const;  // where the line of text goes, within the frame
    int Capacity() const;  // how many characters can be in sight at most
    int PositionAt(int x) const;  // the caret position nearest to x
    int CursorX() const;  // of the caret, relative to TextRect
    void RestartBlink();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    int first_ = 0;
    QString preedit_;
    std::vector<Edit> edits_;
    std::size_t done_ = 0;  // edits_[0, done_) are in the text
    bool caretShown_ = false;
    QBasicTimer blink_;
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
};
