#include "qt/LineEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace {

// As QLineEdit has them: the text's distance from the frame's contents.
constexpr int HorizontalMargin = 2;

// How far the grapheme boundaries around a position are looked for.
constexpr int BoundaryReach = 64;
// How much text around the caret an input method is shown.
constexpr int SurroundingReach = 256;

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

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
    Stretch(const LineEdit& edit, int from, int length, const QString& preedit = QString())
        : from(from), layout(Shown(edit.text_.mid(from, length)), edit.font(), &edit)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(edit.layoutDirection());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        if (!preedit.isEmpty())
            layout.setPreeditArea(edit.cursor_ - from, preedit);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }

    int End() const { return from + int(layout.text().size()); }
    qreal X(int position) const { return layout.lineAt(0).cursorToX(std::clamp(position, from, End()) - from); }
    int At(qreal x) const { return from + layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters); }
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
    QRect characterRect(int /*offset*/) const override
    {
        return Edit().inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(Edit().mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint& /*point*/) const override { return Edit().cursorPosition(); }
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
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
}

LineEdit::~LineEdit() = default;

void LineEdit::setText(const QString& text)
{
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, text_, text);
        QAccessible::updateAccessibility(&event);
    }
    text_ = text;
    edits_.clear();
    done_ = 0;
    cursor_ = anchor_ = int(text_.size());
    first_ = 0;
    Changed();
}

// ---- Editing

void LineEdit::Replace(int from, int to, const QString& with, bool typing)
{
    from = std::clamp(from, 0, int(text_.size()));
    to = std::clamp(to, from, int(text_.size()));
    if (from == to && with.isEmpty())
        return;
    edits_.resize(done_);
    if (Edit* last = edits_.empty() ? nullptr : &edits_.back();
        typing && from == to && last && last->typing && last->position + last->inserted.size() == from) {
        last->inserted += with;
    } else {
        edits_.push_back({from, text_.mid(from, to - from), with, typing});
    }
    done_ = edits_.size();
    Apply(from, to - from, with);
}

void LineEdit::Apply(int position, int removeLength, const QString& insert)
{
    const QString removed = QAccessible::isActive() ? text_.mid(position, removeLength) : QString();
    if (position == 0 && removeLength == text_.size())
        text_ = insert;  // shared with the edit that holds it, no copy
    else
        text_.replace(position, removeLength, insert);
    cursor_ = anchor_ = position + int(insert.size());
    if (QAccessible::isActive()) {
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, position, removed);
            QAccessible::updateAccessibility(&event);
        }
        if (!insert.isEmpty()) {
            QAccessibleTextInsertEvent event(this, position, insert);
            QAccessible::updateAccessibility(&event);
        }
    }
    Changed();
}

void LineEdit::Changed()
{
    KeepCursorInSight();
    RestartBlink();
    updateMicroFocus();
    update();
}

void LineEdit::insert(const QString& text) { Replace(selectionStart(), selectionEnd(), text, false); }

void LineEdit::del()
{
    if (hasSelectedText())
        Replace(selectionStart(), selectionEnd(), QString(), false);
    else
        Replace(cursor_, NextCursor(cursor_), QString(), false);
}

void LineEdit::backspace()
{
    if (hasSelectedText()) {
        Replace(selectionStart(), selectionEnd(), QString(), false);
        return;
    }
    // A character of several code units goes whole, a base character with
    // its marks one piece at a time, as QLineEdit does.
    int from = PreviousCursor(cursor_);
    if (cursor_ - from > 1 && !text_.at(cursor_ - 1).isLowSurrogate())
        from = cursor_ - 1;
    Replace(from, cursor_, QString(), false);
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

void LineEdit::paste()
{
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

void LineEdit::undo()
{
    if (done_ == 0)
        return;
    const Edit& edit = edits_[--done_];
    Apply(edit.position, int(edit.inserted.size()), edit.removed);
}

void LineEdit::redo()
{
    if (done_ == edits_.size())
        return;
    const Edit& edit = edits_[done_++];
    Apply(edit.position, int(edit.removed.size()), edit.inserted);
}

// ---- The caret and the selection

void LineEdit::setCursorPosition(int position, bool mark) { MoveCursor(position, mark); }

void LineEdit::setSelection(int anchor, int cursor)
{
    const int length = int(text_.size());
    anchor_ = std::clamp(anchor, 0, length);
    MoveCursor(cursor, true);
}

void LineEdit::MoveCursor(int position, bool mark)
{
    position = std::clamp(position, 0, int(text_.size()));
    if (!mark)
        anchor_ = position;
    const bool moved = position != cursor_;
    cursor_ = position;
    KeepCursorInSight();
    RestartBlink();
    updateMicroFocus();
    update();
    if (moved && QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, cursor_);
        QAccessible::updateAccessibility(&event);
    }
}

void LineEdit::CopyToSelection() const
{
    if (hasSelectedText() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

// Only a stretch of text around the caret is measured: the caret goes as far
// to the right as the field allows, and where the text ends within the
// field, the field is filled from the left as far as the text goes.
void LineEdit::KeepCursorInSight()
{
    const int length = int(text_.size());
    const qreal room = std::max(1, TextRect().width() - 1);
    const int capacity = Capacity();
    first_ = std::clamp(first_, 0, length);
    if (cursor_ < first_) {
        first_ = cursor_;
    } else {
        int from = first_;
        if (cursor_ - first_ > capacity)
            from = NextCursor(PreviousCursor(cursor_ - capacity));
        const Stretch stretch(*this, from, cursor_ - from);
        const qreal end = stretch.X(cursor_);
        int p = from;
        while (p < cursor_ && end - stretch.X(p) > room) {
            const int next = stretch.Next(p);
            if (next <= p)
                break;
            p = next;
        }
        first_ = p;
    }
    if (first_ > 0 && length - first_ < capacity) {
        const int from = NextCursor(PreviousCursor(std::max(0, first_ - capacity)));
        const Stretch stretch(*this, from, length - from);
        const qreal end = stretch.X(length);
        int p = first_;
        while (p > from) {
            const int previous = stretch.Previous(p);
            if (previous >= p || end - stretch.X(previous) > room)
                break;
            p = previous;
        }
        first_ = p;
    }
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

// To the start of the next word: past the rest of this one and what follows
// it up to the next.
int LineEdit::NextWord(int position) const
{
    const int length = int(text_.size());
    int p = position;
    while (p < length && IsWordCharacter(text_.at(p)))
        ++p;
    while (p < length && !IsWordCharacter(text_.at(p)))
        ++p;
    return p == position ? NextCursor(position) : NextCursor(PreviousCursor(p));
}

// To the start of this word, or of the one before where the caret is at a
// word's start.
int LineEdit::PreviousWord(int position) const
{
    int p = position;
    while (p > 0 && !IsWordCharacter(text_.at(p - 1)))
        --p;
    while (p > 0 && IsWordCharacter(text_.at(p - 1)))
        --p;
    return p == position ? PreviousCursor(position) : PreviousCursor(NextCursor(p));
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
    const int height = fontMetrics().height();
    return QRect(contents.x() + HorizontalMargin, contents.y() + (contents.height() - height + 1) / 2,
                 contents.width() - 2 * HorizontalMargin, height);
}

// No character of a face is narrower than a pixel, or hardly any.
int LineEdit::Capacity() const { return std::max(32, TextRect().width() + 16); }

int LineEdit::PositionAt(int x) const
{
    const QRect line = TextRect();
    if (x < line.left())
        return PreviousCursor(first_);  // left of the field: on to the text before it
    const Stretch stretch(*this, first_, Capacity());
    const int at = stretch.At(x - line.left());
    if (x > line.right() && at < int(text_.size()) && at >= stretch.End())
        return NextCursor(at);
    return at;
}

// Left or right of the field where the caret is out of sight.
int LineEdit::CursorX() const
{
    if (cursor_ < first_)
        return -1;
    if (cursor_ - first_ > Capacity())
        return Capacity() * 8;
    const Stretch stretch(*this, first_, cursor_ - first_);
    return qRound(stretch.X(cursor_));
}

QRect LineEdit::cursorRect() const
{
    const QRect line = TextRect();
    return QRect(line.left() + CursorX(), line.top(), 1, line.height());
}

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
    const Stretch stretch(*this, first_, Capacity(), preedit_);
    QList<QTextLayout::FormatRange> formats;
    if (hasSelectedText() && selectionEnd() > first_ && selectionStart() < stretch.End()) {
        QTextLayout::FormatRange selected;
        selected.start = std::max(selectionStart(), first_) - first_;
        selected.length = std::min(selectionEnd(), stretch.End()) - first_ - selected.start;
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        formats << selected;
    }
    if (!preedit_.isEmpty()) {
        QTextLayout::FormatRange underlined;
        underlined.start = cursor_ - first_;
        underlined.length = int(preedit_.size());
        underlined.format.setFontUnderline(true);
        formats << underlined;
    }
    painter.setPen(palette().color(QPalette::Text));
    stretch.layout.draw(&painter, line.topLeft(), formats, contents);
    if (caretShown_ && hasFocus() && cursor_ >= first_ && cursor_ <= stretch.End()) {
        const int x = line.left() + qRound(stretch.X(cursor_));
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        painter.fillRect(QRect(x, line.top(), std::max(1, width), line.height()), palette().brush(QPalette::Text));
    }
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
    // The keys the edit uses are not anybody's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        static const QKeySequence::StandardKey used[] = {
            QKeySequence::Undo,
            QKeySequence::Redo,
            QKeySequence::SelectAll,
            QKeySequence::Copy,
            QKeySequence::Paste,
            QKeySequence::Cut,
            QKeySequence::Delete,
            QKeySequence::DeleteEndOfWord,
            QKeySequence::DeleteStartOfWord,
            QKeySequence::DeleteEndOfLine,
            QKeySequence::DeleteCompleteLine,
            QKeySequence::MoveToStartOfLine,
            QKeySequence::MoveToEndOfLine,
            QKeySequence::MoveToNextWord,
            QKeySequence::MoveToPreviousWord,
        };
        if (printable || std::any_of(std::begin(used), std::end(used), [key](auto k) { return key->matches(k); })) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool LineEdit::HandleStandardKey(QKeyEvent* event)
{
    const auto is = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    if (is(QKeySequence::Undo))
        undo();
    else if (is(QKeySequence::Redo))
        redo();
    else if (is(QKeySequence::SelectAll)) {
        selectAll();
        CopyToSelection();
    } else if (is(QKeySequence::Copy))
        copy();
    else if (is(QKeySequence::Paste))
        paste();
    else if (is(QKeySequence::Cut))
        cut();
    else if (is(QKeySequence::MoveToStartOfLine) || is(QKeySequence::MoveToStartOfBlock) ||
             is(QKeySequence::MoveToStartOfDocument))
        MoveCursor(0, false);
    else if (is(QKeySequence::MoveToEndOfLine) || is(QKeySequence::MoveToEndOfBlock) ||
             is(QKeySequence::MoveToEndOfDocument))
        MoveCursor(int(text_.size()), false);
    else if (is(QKeySequence::SelectStartOfLine) || is(QKeySequence::SelectStartOfBlock) ||
             is(QKeySequence::SelectStartOfDocument)) {
        MoveCursor(0, true);
        CopyToSelection();
    } else if (is(QKeySequence::SelectEndOfLine) || is(QKeySequence::SelectEndOfBlock) ||
               is(QKeySequence::SelectEndOfDocument)) {
        MoveCursor(int(text_.size()), true);
        CopyToSelection();
    } else if (is(QKeySequence::MoveToNextChar))
        MoveCursor(hasSelectedText() ? selectionEnd() : NextCursor(cursor_), false);
    else if (is(QKeySequence::MoveToPreviousChar))
        MoveCursor(hasSelectedText() ? selectionStart() : PreviousCursor(cursor_), false);
    else if (is(QKeySequence::SelectNextChar)) {
        MoveCursor(NextCursor(cursor_), true);
        CopyToSelection();
    } else if (is(QKeySequence::SelectPreviousChar)) {
        MoveCursor(PreviousCursor(cursor_), true);
        CopyToSelection();
    } else if (is(QKeySequence::MoveToNextWord))
        MoveCursor(NextWord(cursor_), false);
    else if (is(QKeySequence::MoveToPreviousWord))
        MoveCursor(PreviousWord(cursor_), false);
    else if (is(QKeySequence::SelectNextWord)) {
        MoveCursor(NextWord(cursor_), true);
        CopyToSelection();
    } else if (is(QKeySequence::SelectPreviousWord)) {
        MoveCursor(PreviousWord(cursor_), true);
        CopyToSelection();
    } else if (is(QKeySequence::Delete))
        del();
    else if (is(QKeySequence::DeleteEndOfWord)) {
        if (!hasSelectedText())
            anchor_ = NextWord(cursor_);
        del();
    } else if (is(QKeySequence::DeleteStartOfWord)) {
        if (!hasSelectedText())
            anchor_ = PreviousWord(cursor_);
        del();
    } else if (is(QKeySequence::DeleteEndOfLine)) {
        anchor_ = int(text_.size());
        cut();
    } else if (is(QKeySequence::DeleteCompleteLine)) {
        selectAll();
        cut();
    } else
        return false;
    return true;
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (HandleStandardKey(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->ignore(); return;  // the window's, not the edit's
    case Qt::Key_Backspace:
        if (!(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
            backspace();
            event->accept();
            return;
        }
        break;
    default: break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        Replace(selectionStart(), selectionEnd(), text, true);
        event->accept();
        return;
    }
    event->ignore();
}

void LineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        int from = selectionStart(), to = selectionEnd();
        if (!hasSelectedText() && event->replacementLength() > 0) {
            from = cursor_ + event->replacementStart();
            to = from + event->replacementLength();
        }
        Replace(from, to, event->commitString(), true);
    }
    preedit_ = event->preeditString();
    update();
    event->accept();
}

QVariant LineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int start = std::max(0, cursor_ - SurroundingReach);
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    case Qt::ImCursorRectangle: {
        const QRect line = TextRect();
        return QRect(line.left() + std::clamp(CursorX(), 0, line.width()), line.top(), 1, line.height());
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
    const int x = qRound(event->position().x());
    if (event->button() == Qt::LeftButton) {
        if (tripleClick_.isActive() &&
            (event->position().toPoint() - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
            selectAll();
            CopyToSelection();
            return;
        }
        MoveCursor(PositionAt(x), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        MoveCursor(PositionAt(x), false);
        const QString selection = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!selection.isEmpty())
            insert(selection);
    } else {
        event->ignore();
    }
}

void LineEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        MoveCursor(PositionAt(qRound(event->position().x())), true);
}

void LineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        CopyToSelection();
}

void LineEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int at = PositionAt(qRound(event->position().x()));
    const int length = int(text_.size());
    int from = at, to = at;
    const bool word = at < length && IsWordCharacter(text_.at(at));
    while (from > 0 && IsWordCharacter(text_.at(from - 1)) == word && text_.at(from - 1) != u' ')
        --from;
    while (to < length && IsWordCharacter(text_.at(to)) == word && text_.at(to) != u' ')
        ++to;
    if (to == from)
        to = NextCursor(from);
    setSelection(from, to);
    CopyToSelection();
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(MenuText("&Undo", QKeySequence::Undo), [this] { undo(); })->setEnabled(isUndoAvailable());
    menu.addAction(MenuText("&Redo", QKeySequence::Redo), [this] { redo(); })->setEnabled(isRedoAvailable());
    menu.addSeparator();
    menu.addAction(MenuText("Cu&t", QKeySequence::Cut), [this] { cut(); })->setEnabled(hasSelectedText());
    menu.addAction(MenuText("&Copy", QKeySequence::Copy), [this] { copy(); })->setEnabled(hasSelectedText());
    menu.addAction(MenuText("&Paste", QKeySequence::Paste), [this] { paste(); })
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QCoreApplication::translate("QLineEdit", "Delete"), [this] { del(); })
        ->setEnabled(hasSelectedText());
    menu.addSeparator();
    menu.addAction(MenuText("Select All", QKeySequence::SelectAll), [this] { selectAll(); })
        ->setEnabled(!text_.isEmpty() && selectionEnd() - selectionStart() < text_.size());
    menu.exec(event->globalPos());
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
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        anchor_ = cursor_;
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
