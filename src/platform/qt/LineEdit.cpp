#include "qt/LineEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// As QLineEdit has them: the text's distance from the frame's contents.
constexpr int HorizontalMargin = 2;

// How far the grapheme boundaries around a position are looked for.
constexpr int BoundaryReach = 64;
// How much text around the caret an input method is shown.
constexpr int SurroundingReach = 256;
// How many characters of text the undo history keeps at most (64 MiB): a
// step that would go beyond drops the oldest steps, but the last step always
// stays, however long.
constexpr std::size_t HistoryLimit = std::size_t(32) << 20;
// A screen reader is told of at most this much of a change, as QLineEdit,
// which holds no more, would tell it.
constexpr int ToldLimit = 32767;

// Word moves stop at blanks and at punctuation, as QTextLayout's do.
bool IsBlank(QChar c) { return c.isSpace() || c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter; }

bool IsWordSeparator(QChar c)
{
    static constexpr char16_t separators[] = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    return std::find(std::begin(separators), std::end(separators) - 1, c.unicode()) != std::end(separators) - 1;
}

// Controls and separators take a blank's place on the screen; the text keeps
// them as they are.
QString Shown(QString chars)
{
    for (QChar& c : chars)
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            c = u' ';
    return chars;
}

// The desktop's key scheme decides a few keys beyond their bindings, as it
// does for QLineEdit. Windows' is the one scheme that binds Alt+Backspace to
// Undo; X11's (GNOME's and KDE's build on it) the only one that binds
// Ctrl+Shift+Insert to Paste, which pastes the X selection there.
bool WindowsKeys()
{
    return QKeySequence::keyBindings(QKeySequence::Undo).contains(QKeySequence(Qt::ALT | Qt::Key_Backspace));
}

bool PastesXSelection(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

// A key that types its text: anything printable or a formatting mark, but
// not with Ctrl or Ctrl+Shift alone (Ctrl+Alt is AltGr on many layouts).
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
        (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

QString MenuText(const char* text, QKeySequence::StandardKey key)
{
    QString label = QCoreApplication::translate("QLineEdit", text);
    if (const QString keys = QKeySequence(key).toString(QKeySequence::NativeText); !keys.isEmpty())
        label += u'\t' + keys;
    return label;
}

}  // namespace

// Laying out a few hundred characters costs microseconds; laying out ten
// million took QLineEdit minutes.
struct LineEdit::Stretch {
    Stretch(const LineEdit& edit, int from, int length, bool withPreedit = false)
        : from(from), layout(Shown(edit.text_.mid(from, length)), edit.font(), &edit)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(edit.layoutDirection());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        if (withPreedit && !edit.preedit_.isEmpty() && edit.cursor_ >= from && edit.cursor_ <= End())
            layout.setPreeditArea(edit.cursor_ - from, edit.preedit_);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }

    int End() const { return from + int(layout.text().size()); }
    qreal X(int position) const { return layout.lineAt(0).cursorToX(std::clamp(position, from, End()) - from); }
    // Of a place in the text with its preedit, `position` in the text and
    // `extra` into the preedit.
    qreal X(int position, int extra) const
    {
        return layout.lineAt(0).cursorToX(std::clamp(position, from, End()) - from + extra);
    }
    int At(qreal x, bool onCharacter = false) const
    {
        return from +
            layout.lineAt(0).xToCursor(x,
                                       onCharacter ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    }
    int Next(int position) const { return from + layout.nextCursorPosition(position - from); }
    int Previous(int position) const { return from + layout.previousCursorPosition(position - from); }

    int from;
    QTextLayout layout;
};

namespace {

// To a screen reader: an editable text, named by its label, with its text,
// caret and selection.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(LineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Edit().text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // Text
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit().hasSelectedText()) {
            *start = Edit().selectionStart();
            *end = Edit().selectionEnd();
        }
    }
    int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Edit().setCursorPosition(Edit().cursorPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            Edit().setSelection(start, end);
    }
    int cursorPosition() const override { return Edit().cursorPosition(); }
    void setCursorPosition(int position) override { Edit().setCursorPosition(position); }
    QString text(int start, int end) const override { return Edit().text().mid(start, end - start); }
    int characterCount() const override { return int(Edit().text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect box = Edit().characterRect(offset);
        return box.isEmpty() ? box : box.translated(Edit().mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint& point) const override { return Edit().offsetAt(Edit().mapFromGlobal(point)); }
    void scrollToSubstring(int start, int /*end*/) override { Edit().setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

    // Editable text
    void deleteText(int start, int end) override
    {
        Edit().setSelection(start, end);
        Edit().del();
    }
    void insertText(int offset, const QString& text) override
    {
        Edit().setCursorPosition(offset);
        Edit().insert(text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        Edit().setSelection(start, end);
        Edit().insert(text);
    }

private:
    LineEdit& Edit() const { return *static_cast<LineEdit*>(widget()); }
};

QAccessibleInterface* LineEditAccessibleFactory(const QString& /*className*/, QObject* object)
{
    if (auto* edit = dynamic_cast<LineEdit*>(object))
        return new LineEditAccessible(edit);
    return nullptr;
}

}  // namespace

LineEdit::LineEdit()
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(LineEditAccessibleFactory);
        return true;
    }();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
}

LineEdit::~LineEdit() = default;

void LineEdit::setText(const QString& text)
{
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, text_.left(ToldLimit), text.left(ToldLimit));
        QAccessible::updateAccessibility(&event);
    }
    text_ = text;
    history_.clear();
    done_ = 0;
    separate_ = false;
    cursor_ = anchor_ = toldCursor_ = int(text_.size());
    first_ = shift_ = 0;
    Changed();
}

// ---- The undo history

void LineEdit::Record(Kind kind, int position, const QString& text, int anchor)
{
    history_.resize(done_);
    if (separate_ && !history_.empty() && history_.back().kind != Kind::Separator) {
        // Where redo puts the caret back to, as QLineEdit records it: one
        // past where typing starts, on the last character a Backspace
        // takes, the caret and the selection before anything else.
        int at = cursor_, anchor = anchor_;
        if (kind == Kind::Insert)
            at = anchor = position + 1;
        else if (kind == Kind::Remove)
            at = anchor = position + int(text.size()) - 1;
        history_.push_back({Kind::Separator, at, anchor, QString()});
    }
    separate_ = false;
    // Runs of typing, Backspace and Delete go into one entry: undo takes
    // them back together anyway.
    Command* last = history_.empty() ? nullptr : &history_.back();
    if (last && last->kind == kind && kind == Kind::Insert && last->position + last->text.size() == position) {
        last->text += text;
    } else if (last && last->kind == kind && kind == Kind::Remove && position + text.size() == last->position) {
        last->text.prepend(text);
        last->position = position;
    } else if (last && last->kind == kind && kind == Kind::Delete && position == last->position) {
        last->text += text;
    } else {
        history_.push_back({kind, position, anchor, text});
    }
    done_ = history_.size();
    DropOldHistory();
}

std::size_t LineEdit::historySize() const
{
    std::size_t size = 0;
    for (const Command& command : history_)
        size += std::size_t(command.text.size());
    return size;
}

// Whether undo stops before history_[index - 1] once it has taken back
// history_[index]: where the kind of step changes, or at a separator.
bool LineEdit::EndsUndoStep(std::size_t index) const
{
    const Kind kind = history_[index].kind, before = history_[index - 1].kind;
    return kind != Kind::Separator && before != kind && before < Kind::RemoveSelection &&
        (kind < Kind::RemoveSelection || before == Kind::Separator);
}

// Whole steps go, oldest first, while the history holds too much; the last
// step stays.
void LineEdit::DropOldHistory()
{
    std::size_t size = historySize();
    if (size <= HistoryLimit)
        return;
    std::size_t lastStep = history_.size() - 1;
    while (lastStep > 0 && !EndsUndoStep(lastStep))
        --lastStep;
    std::size_t drop = 0;
    for (std::size_t i = 1; i <= lastStep; ++i) {
        size -= std::size_t(history_[i - 1].text.size());
        if (EndsUndoStep(i)) {
            drop = i;
            if (size <= HistoryLimit)
                break;
        }
    }
    if (drop == 0)
        return;
    history_.erase(history_.begin(), history_.begin() + std::ptrdiff_t(drop));
    done_ = history_.size();
#ifdef __GLIBC__
    // Texts of megabytes come and go here; the C library would otherwise
    // keep their freed pages for itself.
    malloc_trim(0);
#endif
}

// ---- Editing

namespace {

void TellInserted(QWidget* edit, int position, const QString& text)
{
    if (QAccessible::isActive() && !text.isEmpty()) {
        QAccessibleTextInsertEvent event(edit, position, text.left(ToldLimit));
        QAccessible::updateAccessibility(&event);
    }
}

void TellRemoved(QWidget* edit, int position, const QString& text)
{
    if (QAccessible::isActive() && !text.isEmpty()) {
        QAccessibleTextRemoveEvent event(edit, position, text.left(ToldLimit));
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

void LineEdit::InsertText(const QString& text)
{
    if (text.isEmpty())
        return;
    Record(Kind::Insert, cursor_, text);
    if (text_.isEmpty())
        text_ = text;  // shared with the history, no copy
    else
        text_.insert(cursor_, text);
    TellInserted(this, cursor_, text);
    cursor_ = anchor_ = cursor_ + int(text.size());
}

void LineEdit::RemoveText(int from, int to, Kind kind)
{
    if (from >= to)
        return;
    const QString removed = text_.mid(from, to - from);
    Record(kind, from, removed);
    if (from == 0 && to == text_.size())
        text_.clear();
    else
        text_.remove(from, to - from);
    TellRemoved(this, from, removed);
    cursor_ = anchor_ = from;
}

void LineEdit::RemoveSelection()
{
    if (!hasSelectedText())
        return;
    separate_ = true;
    Record(Kind::Select, cursor_, QString(), anchor_);
    RemoveText(selectionStart(), selectionEnd(), Kind::RemoveSelection);
    selectionChanged_ = true;
}

void LineEdit::Deselect()
{
    if (hasSelectedText())
        selectionChanged_ = true;
    anchor_ = cursor_;
}

// After each change: the screen reader is told of the selection and the
// caret, and the field shows the caret.
void LineEdit::Finish()
{
    if (selectionChanged_)
        TellSelection();
    TellCaret();
    Changed();
}

void LineEdit::TellSelection()
{
    selectionChanged_ = false;
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, hasSelectedText() ? selectionStart() : -1,
                                            hasSelectedText() ? selectionEnd() : -1);
        event.setCursorPosition(cursor_);
        QAccessible::updateAccessibility(&event);
    }
}

// A caret that moved is told of while nothing is selected; a selection
// tells of its own.
void LineEdit::TellCaret()
{
    if (cursor_ == toldCursor_)
        return;
    toldCursor_ = cursor_;
    if (!hasSelectedText() && QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, cursor_);
        QAccessible::updateAccessibility(&event);
    }
}

void LineEdit::Changed()
{
    KeepCursorInSight();
    RestartBlink();
    updateMicroFocus();
    update();
}

void LineEdit::insert(const QString& text)
{
    RemoveSelection();
    InsertText(text);
    Finish();
}

void LineEdit::del()
{
    if (hasSelectedText())
        RemoveSelection();
    else
        RemoveText(cursor_, NextCursor(cursor_), Kind::Delete);
    Finish();
}

void LineEdit::backspace()
{
    if (hasSelectedText()) {
        RemoveSelection();
    } else if (cursor_ > 0) {
        // A character of several code units goes whole, a base character
        // with its marks one piece at a time, as QLineEdit does.
        int from = PreviousCursor(cursor_);
        if (cursor_ - from > 1 && !text_.at(cursor_ - 1).isLowSurrogate())
            from = cursor_ - 1;
        RemoveText(from, cursor_, Kind::Remove);
    }
    Finish();
}

void LineEdit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void LineEdit::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    del();
}

// A paste is an undo step of its own.
void LineEdit::paste() { Paste(QClipboard::Clipboard); }

void LineEdit::Paste(QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasted.isEmpty() || hasSelectedText()) {
        separate_ = true;
        insert(pasted);
        separate_ = true;
    }
}

void LineEdit::undo()
{
    if (!isUndoAvailable())
        return;
    Deselect();
    while (done_ > 0) {
        const Command& c = history_[--done_];
        const int length = int(c.text.size());
        switch (c.kind) {
        case Kind::Separator: continue;
        case Kind::Insert:
            text_.remove(c.position, length);
            cursor_ = anchor_ = c.position;
            break;
        case Kind::Remove:
        case Kind::RemoveSelection:
            text_.insert(c.position, c.text);
            cursor_ = anchor_ = c.position + length;
            break;
        case Kind::Delete:
            text_.insert(c.position, c.text);
            cursor_ = anchor_ = c.position;
            break;
        case Kind::Select:
            cursor_ = c.position;
            anchor_ = c.anchor;
            break;
        }
        if (done_ > 0 && EndsUndoStep(done_))
            break;
    }
    TellCaret();
    Finish();
}

void LineEdit::redo()
{
    if (!isRedoAvailable())
        return;
    Deselect();
    while (done_ < history_.size()) {
        const Command& c = history_[done_++];
        switch (c.kind) {
        case Kind::Separator:
            cursor_ = c.position;
            anchor_ = c.anchor;
            break;
        case Kind::Insert:
            text_.insert(c.position, c.text);
            cursor_ = anchor_ = c.position + int(c.text.size());
            break;
        case Kind::Remove:
        case Kind::Delete:
        case Kind::RemoveSelection:
            text_.remove(c.position, c.text.size());
            cursor_ = anchor_ = c.position;
            break;
        case Kind::Select:
            cursor_ = c.position;
            anchor_ = c.anchor;
            break;
        }
        if (done_ < history_.size()) {
            const Kind next = history_[done_].kind;
            if (next != c.kind && c.kind < Kind::RemoveSelection && next != Kind::Separator &&
                (next < Kind::RemoveSelection || c.kind == Kind::Separator))
                break;
        }
    }
    TellCaret();
    Finish();
}

// ---- The caret and the selection

void LineEdit::setCursorPosition(int position, bool mark) { MoveCursor(position, mark); }

void LineEdit::setSelection(int anchor, int cursor)
{
    const int length = int(text_.size());
    anchor = std::clamp(anchor, 0, length);
    cursor = std::clamp(cursor, 0, length);
    if (anchor == anchor_ && cursor == cursor_)
        return;
    anchor_ = anchor;
    cursor_ = cursor;
    TellSelection();
    TellCaret();
    Changed();
}

void LineEdit::selectAll()
{
    if (text_.isEmpty())
        return;
    cursor_ = anchor_ = 0;
    MoveCursor(int(text_.size()), true);
}

// A move of the caret ends an undo step. With `mark` the screen reader is
// told of the selection, whether or not it changed, as QLineEdit tells it.
void LineEdit::MoveCursor(int position, bool mark)
{
    position = std::clamp(position, 0, int(text_.size()));
    if (position != cursor_)
        separate_ = true;
    if (!mark) {
        if (hasSelectedText())
            selectionChanged_ = true;
        anchor_ = position;
    }
    cursor_ = position;
    if (mark || selectionChanged_)
        TellSelection();
    TellCaret();
    Changed();
}

void LineEdit::CopyToSelection() const
{
    if (hasSelectedText() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

// The text is scrolled as QLineEdit scrolls it, by pixels: a caret that
// leaves the field on the right comes back at its right edge, on the left at
// its left edge, and a text that ends within the field fills it. Only a
// stretch of text about the caret is measured.
void LineEdit::KeepCursorInSight()
{
    const int length = int(text_.size());
    const int width = TextRect().width();
    const int capacity = Capacity();
    first_ = std::clamp(first_, 0, length);
    if (length <= capacity) {
        const Stretch all(*this, 0, length, true);
        if (qRound(all.layout.lineAt(0).naturalTextWidth()) + 1 <= width) {
            first_ = shift_ = 0;
            return;
        }
    }
    if (cursor_ < first_) {
        first_ = cursor_;
        shift_ = 0;
    } else if (cursor_ - first_ > capacity) {
        first_ = NextCursor(PreviousCursor(cursor_ - capacity));
        shift_ = 0;
    }
    int scroll = 0;  // pixels scrolled out of sight, from the stretch's start
    int target = 0;  // where the caret goes, relative to TextRect
    {
        const Stretch stretch(*this, Base(), (length - Base() <= capacity ? length : cursor_) - Base(), true);
        scroll = qRound(stretch.X(first_)) + shift_;
        const int caret = qRound(stretch.X(cursor_, preeditCursor_));
        if (caret - scroll >= width)
            scroll = caret - width + 1;
        else if (caret - scroll < 0)
            scroll = caret;
        else if (length - Base() <= capacity) {
            const int used = qRound(stretch.layout.lineAt(0).naturalTextWidth()) + 1;
            if (used - scroll < width)
                scroll = used - width + 1;
        }
        scroll = std::max(scroll, 0);
        // The first character in sight is the one the scrolled pixels end in.
        int p = Base();
        while (p < stretch.End()) {
            const int next = stretch.Next(p);
            if (next <= p || qRound(stretch.X(next)) > scroll)
                break;
            p = next;
        }
        first_ = p;
        shift_ = scroll - qRound(stretch.X(p));
        target = caret - scroll;
    }
    // Measured from another start (tabs stop at other places), the caret
    // stays where it was put.
    const Stretch stretch(*this, Base(), cursor_ - Base(), true);
    shift_ = std::max(0, qRound(stretch.X(cursor_, preeditCursor_)) - qRound(stretch.X(first_)) - target);
}

int LineEdit::NextCursor(int position) const
{
    const int length = int(text_.size());
    if (position >= length)
        return length;
    if (position < 0)
        return 0;
    const int start = std::max(0, position - BoundaryReach), end = std::min(length, position + BoundaryReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + start, end - start);
    finder.setPosition(position - start);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? end : start + int(next);
}

int LineEdit::PreviousCursor(int position) const
{
    const int length = int(text_.size());
    if (position <= 0)
        return 0;
    if (position > length)
        return length;
    const int start = std::max(0, position - BoundaryReach), end = std::min(length, position + BoundaryReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + start, end - start);
    finder.setPosition(position - start);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? start : start + int(previous);
}

// Past a run of punctuation, or of anything else up to a blank or
// punctuation, then past the blanks after it: in "12.5 abc-def" the caret
// stops before ".", "5", "abc", "-", "def" and at the end.
int LineEdit::NextWord(int position) const
{
    const int length = int(text_.size());
    int p = std::clamp(position, 0, length);
    if (p < length && IsWordSeparator(text_.at(p))) {
        while (p < length && IsWordSeparator(text_.at(p)))
            ++p;
    } else {
        while (p < length && !IsBlank(text_.at(p)) && !IsWordSeparator(text_.at(p)))
            ++p;
    }
    while (p < length && IsBlank(text_.at(p)))
        ++p;
    return p;
}

// Back over the blanks, then over a run of punctuation or of anything else.
int LineEdit::PreviousWord(int position) const
{
    int p = std::clamp(position, 0, int(text_.size()));
    while (p > 0 && IsBlank(text_.at(p - 1)))
        --p;
    if (p > 0 && IsWordSeparator(text_.at(p - 1))) {
        while (p > 0 && IsWordSeparator(text_.at(p - 1)))
            --p;
    } else {
        while (p > 0 && !IsBlank(text_.at(p - 1)) && !IsWordSeparator(text_.at(p - 1)))
            --p;
    }
    return p;
}

// The word about `position`, the character after it: from the word's start
// to the next word's, less the blanks after the word.
void LineEdit::SelectWordAt(int position)
{
    const int next = std::min(position + 1, int(text_.size()));
    const int from = PreviousWord(next);
    MoveCursor(from, false);
    int to = NextWord(from);
    while (to > position && IsBlank(text_.at(to - 1)))
        --to;
    MoveCursor(to, true);
}

// ---- Geometry

namespace {

void InitPanel(QStyleOptionFrame& panel, const QWidget& edit)
{
    panel.initFrom(&edit);
    panel.rect = edit.contentsRect();
    panel.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &edit);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    panel.features = QStyleOptionFrame::None;
}

}  // namespace

QRect LineEdit::TextRect() const
{
    QStyleOptionFrame panel;
    InitPanel(panel, *this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // As tall as a laid out line, whose ascent and descent are not rounded
    // each on its own as QFontMetrics::height() rounds them. An empty line
    // is centred by the rounded height, as QLineEdit centres its caret.
    const QFontMetricsF metrics(font());
    const int height = qCeil(metrics.ascent() + metrics.descent());
    const int centred = text_.isEmpty() && preedit_.isEmpty() ? fontMetrics().height() : height;
    return QRect(contents.x() + HorizontalMargin, contents.y() + (contents.height() - centred + 1) / 2,
                 contents.width() - 2 * HorizontalMargin, height);
}

// No character of a face is narrower than a pixel, or hardly any.
int LineEdit::Capacity() const { return std::max(32, TextRect().width() + 16); }

// Where the measures start: at the start of the text while it is in reach,
// so that pixels round as they do for QLineEdit, which measures from there.
int LineEdit::Base() const { return first_ < Capacity() ? 0 : first_; }

int LineEdit::PositionAt(int x, bool onCharacter) const
{
    const QRect line = TextRect();
    if (Base() > 0 && x - line.left() + shift_ < 0)
        return PreviousCursor(first_);  // left of the text measured: on to the text before it
    const Stretch stretch(*this, Base(), first_ - Base() + Capacity());
    const int position = stretch.At(x - line.left() + shift_ + qRound(stretch.X(first_)), onCharacter);
    if (x > line.right() && position < int(text_.size()) && position >= stretch.End())
        return NextCursor(position);
    return position;
}

int LineEdit::ScreenX(const Stretch& stretch, int position, int extra) const
{
    return qRound(stretch.X(position, extra)) - qRound(stretch.X(first_)) - shift_;
}

// Left or right of the field where the caret is out of sight.
int LineEdit::CursorX() const
{
    if (cursor_ < first_)
        return -1;
    if (cursor_ - first_ > Capacity())
        return Capacity() * 8;
    const Stretch stretch(*this, Base(), cursor_ - Base(), true);
    return ScreenX(stretch, cursor_, preeditCursor_);
}

QRect LineEdit::cursorRect() const
{
    const QRect line = TextRect();
    return QRect(line.left() + CursorX(), line.top(), 1, line.height());
}

QRect LineEdit::characterRect(int offset) const
{
    const int length = int(text_.size());
    if (offset < first_ || offset >= length || offset - first_ >= Capacity())
        return QRect();
    const QRect line = TextRect();
    const Stretch stretch(*this, Base(), first_ - Base() + Capacity());
    const int next = std::max(offset + 1, std::min(stretch.Next(offset), NextCursor(offset)));
    const int left = ScreenX(stretch, offset), right = ScreenX(stretch, next);
    if (right <= left)
        return QRect();
    return QRect(line.left() + left, line.top(), right - left, line.height());
}

int LineEdit::offsetAt(QPoint point) const { return PositionAt(point.x()); }

QSize LineEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const QSize text(fm.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin, std::max(fm.height(), 14) + 2);
    QStyleOptionFrame panel;
    InitPanel(panel, *this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, text, this);
}

QSize LineEdit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const QSize text(fm.maxWidth() + 2 * HorizontalMargin, fm.height() + 2);
    QStyleOptionFrame panel;
    InitPanel(panel, *this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, text, this);
}

// ---- Painting

void LineEdit::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitPanel(panel, *this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);
    const QRect line = TextRect();
    const int base = Base();
    const Stretch stretch(*this, base, first_ - base + Capacity(), true);
    const bool preeditHere = !preedit_.isEmpty() && cursor_ >= first_ && cursor_ <= stretch.End();
    // Positions in the layout: the preedit counts after the caret.
    const auto at = [&](int position) {
        return position - base + (preeditHere && position > cursor_ ? int(preedit_.size()) : 0);
    };
    QList<QTextLayout::FormatRange> formats;
    if (hasSelectedText() && selectionEnd() > first_ && selectionStart() < stretch.End()) {
        QTextLayout::FormatRange selected;
        selected.start = at(std::max(selectionStart(), first_));
        selected.length = at(std::min(selectionEnd(), stretch.End())) - selected.start;
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        formats << selected;
    }
    if (preeditHere) {
        for (QTextLayout::FormatRange range : preeditFormats_) {
            range.start += cursor_ - base;
            formats << range;
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    const QPointF origin(line.left() - shift_ - qRound(stretch.X(first_)), line.top());
    stretch.layout.draw(&painter, origin, formats, contents);
    // The caret inverts what it stands on, as QLineEdit's does; it shows
    // where dragged text would go, focus or not.
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    if (((caretShown_ && hasFocus()) || dragOver_) && cursor_ >= first_ && cursor_ <= stretch.End() &&
        (preeditHere ? preeditCursorShown_ : true))
        stretch.layout.drawCursor(&painter, origin, at(cursor_) + (preeditHere ? preeditCursor_ : 0), width);
}

void LineEdit::RestartBlink()
{
    caretShown_ = hasFocus();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void LineEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        update();
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    }
}

// ---- Keys

bool LineEdit::event(QEvent* event)
{
    // The keys the edit uses are not anybody's shortcuts while it has the
    // focus: those of QLineEdit, standard actions and plain keys alike.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        static const QKeySequence::StandardKey used[] = {
            QKeySequence::Copy,
            QKeySequence::MoveToNextWord,
            QKeySequence::MoveToPreviousWord,
            QKeySequence::MoveToStartOfLine,
            QKeySequence::MoveToEndOfLine,
            QKeySequence::MoveToStartOfDocument,
            QKeySequence::MoveToEndOfDocument,
            QKeySequence::SelectNextWord,
            QKeySequence::SelectPreviousWord,
            QKeySequence::SelectStartOfLine,
            QKeySequence::SelectEndOfLine,
            QKeySequence::SelectStartOfBlock,
            QKeySequence::SelectEndOfBlock,
            QKeySequence::SelectStartOfDocument,
            QKeySequence::SelectAll,
            QKeySequence::SelectEndOfDocument,
            QKeySequence::Paste,
            QKeySequence::Cut,
            QKeySequence::Redo,
            QKeySequence::Undo,
            QKeySequence::DeleteCompleteLine,
        };
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        const bool plain =
            modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier;
        const bool editing = key->key() < Qt::Key_Escape || key->key() == Qt::Key_Delete ||
            key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
            key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        if (std::any_of(std::begin(used), std::end(used), [key](auto k) { return key->matches(k); }) ||
            (plain && editing)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// The keys of the desktop's scheme, as QLineEdit takes them. Ctrl+Home and
// Ctrl+End go to the start or end of a document, which a line edit is not:
// they do nothing.
bool LineEdit::HandleStandardKey(QKeyEvent* event)
{
    const auto is = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    if (is(QKeySequence::Undo))
        undo();
    else if (is(QKeySequence::Redo))
        redo();
    else if (is(QKeySequence::SelectAll))
        selectAll();
    else if (is(QKeySequence::Copy))
        copy();
    else if (is(QKeySequence::Paste))
        Paste(PastesXSelection(event) ? QClipboard::Selection : QClipboard::Clipboard);
    else if (is(QKeySequence::Cut))
        cut();
    else if (is(QKeySequence::DeleteEndOfLine)) {
        setSelection(cursor_, int(text_.size()));
        copy();
        del();
    } else if (is(QKeySequence::MoveToStartOfLine) || is(QKeySequence::MoveToStartOfBlock))
        MoveCursor(0, false);
    else if (is(QKeySequence::MoveToEndOfLine) || is(QKeySequence::MoveToEndOfBlock))
        MoveCursor(int(text_.size()), false);
    else if (is(QKeySequence::SelectStartOfLine) || is(QKeySequence::SelectStartOfBlock))
        MoveCursor(0, true);
    else if (is(QKeySequence::SelectEndOfLine) || is(QKeySequence::SelectEndOfBlock))
        MoveCursor(int(text_.size()), true);
    // Off a selection, Right and Left go to its end or start, but on
    // Windows one step on from the caret.
    else if (is(QKeySequence::MoveToNextChar))
        MoveCursor(hasSelectedText() && !WindowsKeys() ? selectionEnd() : NextCursor(cursor_), false);
    else if (is(QKeySequence::MoveToPreviousChar))
        MoveCursor(hasSelectedText() && !WindowsKeys() ? selectionStart() : PreviousCursor(cursor_), false);
    else if (is(QKeySequence::SelectNextChar))
        MoveCursor(NextCursor(cursor_), true);
    else if (is(QKeySequence::SelectPreviousChar))
        MoveCursor(PreviousCursor(cursor_), true);
    else if (is(QKeySequence::MoveToNextWord))
        MoveCursor(NextWord(cursor_), false);
    else if (is(QKeySequence::MoveToPreviousWord))
        MoveCursor(PreviousWord(cursor_), false);
    else if (is(QKeySequence::SelectNextWord))
        MoveCursor(NextWord(cursor_), true);
    else if (is(QKeySequence::SelectPreviousWord))
        MoveCursor(PreviousWord(cursor_), true);
    else if (is(QKeySequence::Delete))
        del();
    // With no word to take, these delete nothing (at the start, Ctrl+Backspace).
    else if (is(QKeySequence::DeleteEndOfWord)) {
        if (!hasSelectedText())
            MoveCursor(NextWord(cursor_), true);
        if (hasSelectedText())
            del();
    } else if (is(QKeySequence::DeleteStartOfWord)) {
        if (!hasSelectedText())
            MoveCursor(PreviousWord(cursor_), true);
        if (hasSelectedText())
            del();
    } else if (is(QKeySequence::DeleteCompleteLine)) {
        selectAll();
        copy();
        del();
    } else
        return false;
    return true;
}

// Every key the edit takes puts its selection into the X selection; text
// typed does not.
void LineEdit::keyPressEvent(QKeyEvent* event)
{
    bool handled = HandleStandardKey(event);
    if (!handled) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: event->ignore(); return;  // the window's, not the edit's
        case Qt::Key_Backspace:
            // Backspace with any modifier but Ctrl is Backspace; with Ctrl
            // (Ctrl+Shift, say, where Ctrl alone is bound) it takes the word.
            if (event->modifiers() & Qt::ControlModifier) {
                MoveCursor(PreviousWord(cursor_), true);
                del();
            } else {
                backspace();
            }
            handled = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: handled = (event->modifiers() & Qt::ControlModifier) != 0; break;  // completion keys
        default: break;
        }
    }
    if (handled) {
        CopyToSelection();
        event->accept();
        return;
    }
    if (TypesText(event)) {
        insert(event->text());
        event->accept();
        return;
    }
    event->ignore();
}

// The preedit is shown at the caret in the formats the input method gives
// it, with its own caret where the input method puts it.
void LineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (!hasSelectedText() && event->replacementLength() > 0) {
            const int from = std::clamp(cursor_ + event->replacementStart(), 0, int(text_.size()));
            anchor_ = from;
            cursor_ = std::clamp(from + event->replacementLength(), 0, int(text_.size()));
        }
        RemoveSelection();
        InsertText(event->commitString());
    } else if (!event->preeditString().isEmpty()) {
        RemoveSelection();  // a composition replaces the selection from its start
    }
    preedit_ = event->preeditString();
    preeditCursor_ = int(preedit_.size());
    preeditCursorShown_ = true;
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(a.start, 0, int(preedit_.size()));
            preeditCursorShown_ = a.length != 0;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (format.isValid() && a.length > 0)
                preeditFormats_.append({a.start, a.length, format});
        }
    }
    if (preedit_.isEmpty())
        preeditCursor_ = 0;
    Finish();
    event->accept();
}

QVariant LineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int start = std::max(0, cursor_ - SurroundingReach);
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    case Qt::ImCursorRectangle: {
        // As QLineEdit gives it: the caret with a margin of a few pixels.
        const QRect line = TextRect();
        const int x = line.left() + std::clamp(CursorX(), 0, line.width());
        return QRect(x - 5, line.top(), 10, line.height() + 1);
    }
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return cursor_ - start;
    case Qt::ImSurroundingText: return text_.mid(start, 2 * SurroundingReach);
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImAnchorPosition: return std::clamp(anchor_ - start, 0, 2 * SurroundingReach);
    case Qt::ImMaximumTextLength: return QVariant();
    default: return QWidget::inputMethodQuery(query);
    }
}

// ---- Mouse

void LineEdit::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    if (tripleClick_.isActive() &&
        (event->position().toPoint() - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    MoveCursor(PositionAt(qRound(event->position().x())), event->modifiers() & Qt::ShiftModifier);
}

// A drag that goes more than a few pixels below where it started selects to
// the end, above to the start.
void LineEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const int y = qRound(event->position().y());
    if (threshold > 0 && y > pressedAt_.y() + threshold)
        MoveCursor(int(text_.size()), true);
    else if (threshold > 0 && y + threshold < pressedAt_.y())
        MoveCursor(0, true);
    else
        MoveCursor(PositionAt(qRound(event->position().x())), true);
}

// The middle button pastes the X selection where it was pressed, an undo
// step of its own.
void LineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        CopyToSelection();
    } else if (event->button() == Qt::MiddleButton) {
        if (hasSelectedText()) {
            Deselect();
            Finish();
        }
        Paste(QClipboard::Selection);
    }
}

void LineEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectWordAt(PositionAt(qRound(event->position().x())));
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

// ---- Drops: dragged text goes in where it is dropped, as a paste would.
// While text is dragged over the field, the caret follows it, and the
// selection goes.

void LineEdit::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void LineEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    MoveCursor(PositionAt(qRound(event->position().x())), false);
    dragOver_ = true;
    update();
}

void LineEdit::dragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    dragOver_ = false;
    update();
}

void LineEdit::dropEvent(QDropEvent* event)
{
    dragOver_ = false;
    const QString text = event->mimeData()->text();
    if (text.isNull()) {
        event->ignore();
        update();
        return;
    }
    MoveCursor(PositionAt(qRound(event->position().x())), false);
    event->acceptProposedAction();
    insert(text);
}

void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // As QLineEdit's: it opens and the program goes on; it is gone once closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(MenuText("&Undo", QKeySequence::Undo), [this] { undo(); })->setEnabled(isUndoAvailable());
    menu->addAction(MenuText("&Redo", QKeySequence::Redo), [this] { redo(); })->setEnabled(isRedoAvailable());
    menu->addSeparator();
    menu->addAction(MenuText("Cu&t", QKeySequence::Cut), [this] { cut(); })->setEnabled(hasSelectedText());
    menu->addAction(MenuText("&Copy", QKeySequence::Copy), [this] { copy(); })->setEnabled(hasSelectedText());
    menu->addAction(MenuText("&Paste", QKeySequence::Paste), [this] { paste(); })
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    // Delete from the menu is an undo step of its own.
    menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"),
                    [this] {
                        if (!hasSelectedText())
                            return;
                        RemoveSelection();
                        separate_ = true;
                        Finish();
                    })
        ->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(MenuText("Select All", QKeySequence::SelectAll), [this] { selectAll(); })
        ->setEnabled(!text_.isEmpty() && selectionEnd() - selectionStart() < text_.size());
    menu->popup(event->globalPos());
}

// ---- Focus and the rest

void LineEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void LineEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && hasSelectedText()) {
        Deselect();
        TellSelection();
    }
    blink_.stop();
    caretShown_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void LineEdit::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange: KeepCursorInSight(); break;
    case QEvent::ActivationChange: RestartBlink(); break;
    default: break;
    }
    update();
    QWidget::changeEvent(event);
}

void LineEdit::resizeEvent(QResizeEvent* event)
{
    KeepCursorInSight();
    QWidget::resizeEvent(event);
}
