#pragma once
// Layer-internal: the single-line edit behind TEdit.
#include <QBasicTimer>
#include <QClipboard>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

// A single-line edit whose cost does not grow with its text. QLineEdit lays
// out and shapes its whole text on every change and every paint, so that a
// paste of a million digits keeps the program busy for seconds at each
// keystroke and caret blink. This edit lays out only the characters in
// sight: every measure is taken on a stretch of a few hundred characters
// around the caret, and the text is scrolled by pixels from the first
// character in sight. It has no length limit of its own.
//
// What it does is what a user of QLineEdit expects, step for step: typing
// and input methods with their preedit, a caret that blinks, selection by
// keyboard and mouse (double click a word, triple click everything), word
// moves that stop at punctuation, the clipboard and the X11 selection,
// dropped text, undo and redo in the same steps, the standard context menu;
// Tab selects the whole text; Enter and Esc are left to the window. Its
// frame and colours are the style's for a line edit. To a screen reader it
// is an editable text named by its label, with real character boxes, told of
// every change of the text, the caret and the selection. Its undo history
// holds a bounded amount of text: the oldest steps go first, the last step
// always stays.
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
    void selectAll();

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
    bool isRedoAvailable() const { return done_ < history_.size(); }
    // The characters of text the undo history holds.
    std::size_t historySize() const;

    // The first character in sight, how many pixels of the text before it
    // and of it are scrolled out of sight, the part of the field the text
    // is shown in, and the caret's place, in sight or not.
    int firstShown() const { return first_; }
    int scrolledPixels() const { return shift_; }
    QRect textRect() const { return TextRect(); }
    QRect cursorRect() const;
    // Where character `offset` is drawn, in the field's coordinates; an
    // empty rectangle for a character out of sight. The character's offset
    // at a point of the field.
    QRect characterRect(int offset) const;
    int offsetAt(QPoint point) const;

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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One step of the undo history. Undo takes back steps up to where the
    // kind of step changes (typing, Backspace, Delete) or a separator stands;
    // a removed selection goes back together with what replaced it, and
    // comes back selected.
    enum class Kind : unsigned char {
        Separator,  // the caret moved in between; `position` and `anchor` as they were
        Insert,  // `text` put in at `position`
        Remove,  // `text` taken out before the caret, which was at `position` + its length
        Delete,  // `text` taken out after the caret, which was at `position`
        RemoveSelection,  // the selected `text` taken out at `position`
        Select,  // the selection that was removed next: `anchor` to `position`
    };
    struct Command {
        Kind kind;
        int position;
        int anchor;
        QString text;
    };

    // The text from `position` on, as far as `length` characters go, laid
    // out on one line.
    struct Stretch;

    void Record(Kind kind, int position, const QString& text, int anchor = 0);
    void DropOldHistory();
    bool EndsUndoStep(std::size_t index) const;
    void InsertText(const QString& text);
    void RemoveText(int from, int to, Kind kind);
    void RemoveSelection();
    void Deselect();
    void Finish();
    void Changed();
    void MoveCursor(int position, bool mark);
    void TellCaret();
    void TellSelection();
    void KeepCursorInSight();
    void CopyToSelection() const;
    void Paste(QClipboard::Mode mode);
    bool HandleStandardKey(QKeyEvent* event);
    void SelectWordAt(int position);

    int NextCursor(int position) const;
    int PreviousCursor(int position) const;
    int NextWord(int position) const;
    int PreviousWord(int position) const;

    QRect TextRect() const;  // where the line of text goes, within the frame
    int Capacity() const;  // how many characters can be in sight at most
    int Base() const;
    // The caret position nearest to x, or with `onCharacter` the position
    // before the character under x.
    int PositionAt(int x, bool onCharacter = false) const;
    int CursorX() const;  // of the caret, relative to TextRect
    // Of a place in the text, relative to TextRect.
    int ScreenX(const Stretch& stretch, int position, int extra = 0) const;
    void RestartBlink();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    int first_ = 0;
    int shift_ = 0;  // pixels of the stretch from first_ on scrolled out of sight
    QString preedit_;
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;
    QList<QTextLayout::FormatRange> preeditFormats_;
    bool dragOver_ = false;  // dragged text is over the field
    QPoint pressedAt_;  // where a mouse button was last pressed
    std::vector<Command> history_;
    std::size_t done_ = 0;  // history_[0, done_) are in the text
    bool separate_ = false;  // the next step starts a new undo step
    bool selectionChanged_ = false;  // not yet told to a screen reader
    int toldCursor_ = 0;  // the caret a screen reader was last told of
    bool caretShown_ = false;
    QBasicTimer blink_;
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
};
