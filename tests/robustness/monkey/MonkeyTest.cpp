// Thousands of random actions on the real window, with a fixed seed: typing
// and pasting into the two fields, the three buttons by mouse and by
// keyboard, Tab, Shift+Tab, Enter, Space, Esc and closing the window. Every
// box that comes up is answered at random (Enter, Esc, Y, N or its own
// close). After every action:
//  - only the program's own boxes have appeared, each exactly when the texts
//    in the fields call for it (judged by Readings.h, not by the program);
//  - tUpper is not NaN;
//  - the program has ended exactly when "Confirm" was answered Yes; then a
//    fresh window is built and the run goes on;
//  - the drawing area is hidden exactly from "Nové zadání" to the next
//    accepted "OK".
// The window runs as the program runs it, inside Application->Run(), with
// its 1 ms timer drawing all along.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <bit>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Unit1.h"
#include "monkey/Readings.h"
#include "platform/TApplication.h"
#include "qt/LineEdit.h"
#include "qt/QtAccess.h"

namespace {

// MONKEY_SEED=n replays another run; the default one is what CTest runs.
const unsigned Seed = qEnvironmentVariableIsSet("MONKEY_SEED") ? qEnvironmentVariableIntValue("MONKEY_SEED") : 20240611;
// The total over the whole run, not per window: done_ keeps counting when a Yes ends one window
// and a fresh one takes over.
constexpr int Actions = 5000;

// Unknown has two meanings. Among the boxes seen it is a box that is not the program's own; among
// those expected it stands for any one of the known four.
enum class Box { TMessage, AMessage, Overflow, Confirm, Unknown };

const char* Name(Box box)
{
    switch (box) {
    case Box::TMessage: return "t message";
    case Box::AMessage: return "a message";
    case Box::Overflow: return "overflow";
    case Box::Confirm: return "Confirm";
    case Box::Unknown: break;
    }
    return "unknown box";
}

// Caption, icon and text must all match. A box that differs in a single character comes out as
// Unknown, and that fails the run.
Box Classify(const QMessageBox& box)
{
    const QString caption = box.windowTitle(), text = box.text();
    if (caption == QStringLiteral("lemniskata") && box.icon() == QMessageBox::NoIcon) {
        if (text == QString::fromUtf8("t musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu."))
            return Box::TMessage;
        if (text == QString::fromUtf8("a musí být celé číslo. Stiskněte tlačítko Nové zadání a zadejte znovu."))
            return Box::AMessage;
    }
    if (caption == QStringLiteral("lemniskata") && box.icon() == QMessageBox::Critical &&
        text == QStringLiteral("Floating point overflow."))
        return Box::Overflow;
    if (caption == QStringLiteral("Confirm") && box.icon() == QMessageBox::Question &&
        text == QString::fromUtf8("Opravdu chcete skončit?"))
        return Box::Confirm;
    return Box::Unknown;
}

// NaN fails each named class, since its comparisons are false and it is neither finite nor
// infinite. Zero takes -0.0 as well, and Unknown accepts whatever is there.
bool Matches(double value, ValueClass expected)
{
    switch (expected) {
    case ValueClass::Zero: return value == 0.0;
    case ValueClass::Positive: return std::isfinite(value) && value > 0.0;
    case ValueClass::Negative: return std::isfinite(value) && value < 0.0;
    case ValueClass::PlusInfinity: return std::isinf(value) && value > 0.0;
    case ValueClass::MinusInfinity: return std::isinf(value) && value < 0.0;
    case ValueClass::Unknown: break;
    }
    return true;
}

// Keeps log lines short: a text of 45 characters becomes its first 20 and "…(45 chars)", one of 40
// is shown whole. Tabs are spelled out so that they can be seen.
QString Shown(const QString& text)
{
    QString s = text.size() > 40 ? text.left(20) + QStringLiteral("…(%1 chars)").arg(text.size()) : text;
    return s.replace(u'\t', QStringLiteral("\\t"));
}

// Step() makes one random action through Act(). The wrapped button handlers note what the texts
// call for, and AnswerBox(), driven by a timer, answers and records the boxes while the action is
// still under way. Back in Step(), the two accounts are compared and the queued checks run.
class Monkey {
public:
    void Run()
    {
        // The offscreen platform's notes on window hints say nothing here.
        static QtMessageHandler previous = qInstallMessageHandler(nullptr);
        // A message handler is a plain function pointer, so the lambda cannot capture; the earlier
        // handler is static for that reason.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith(QStringLiteral("This plugin does not support")))
                previous(type, context, message);
        });
        // The timer goes on firing in the event loop of an open box. That is how a box gets its
        // answer while the click that opened it has not yet returned.
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [this] { AnswerBox(); });
        poll.start();

        // One round for each window. A round ends with a Yes, a failure or the last action.
        while (done_ < Actions && !failed_) {
            Plot = PlotState{};  // as a fresh process would have it
            Application->CreateForm(Form1);
            Wire();
            imageVisible_ = true;
            started_ = false;
            harnessEnded_ = false;
            // Queued rather than called, so that the first step runs inside Application->Run().
            QTimer::singleShot(0, [this] { Step(); });
            Application->Run();
            // yes_ still belongs to the last action here: Step() clears it only when it starts the
            // next one, and after a Yes it schedules none.
            if (!harnessEnded_ && !failed_ && !(Application->Terminated() && yes_))
                Fail("the event loop ended without a Yes");
            delete Form1;
            Form1 = nullptr;
            ++windows_;
        }
        Report();
    }

private:
    // The random choices in the class all draw from this one generator. An added or removed draw
    // shifts every choice after it, so an old seed then gives a different run.
    std::mt19937 rng_{Seed};
    int done_ = 0;
    int windows_ = 0;
    bool failed_ = false;
    // Set by Step() when it stops the loop itself, so that Run() does not take this for an
    // unexplained end.
    bool harnessEnded_ = false;
    bool started_ = false;
    // What the drawing area should be, kept from the buttons' expected effects and compared with
    // the real one after each action.
    bool imageVisible_ = true;

    // The action in progress.
    std::vector<Box> seen_;
    // In the order the boxes should appear; the comparison goes by position.
    std::vector<Box> expected_;
    // Filled before the program's handler runs and called after the action, when its results can
    // be seen.
    std::vector<std::function<void()>> checks_;
    // The button the action should press, against the one whose handler really ran; null stands
    // for none.
    TButton* expectedPress_ = nullptr;
    TButton* pressed_ = nullptr;
    bool yes_ = false;
    // Set when the judge cannot tell how "OK" will end; the drawing area's state is then taken
    // over from the program.
    bool resyncImage_ = false;

    // The box being answered.
    QPointer<QMessageBox> box_;
    // Kept from the first sight of the box, so that later polls need not classify it again.
    Box boxKind_ = Box::Unknown;
    QElapsedTimer answeredAt_;
    // Waiting for the box to become active runs events, so the poll timer can fire again in the
    // middle of an answer. This turns such a nested call away.
    bool answering_ = false;

    std::deque<std::string> log_;
    std::map<std::string, int> actionCount_, boxCount_, answerCount_, okOutcome_;
    int bigPastes_ = 0, endings_ = 0;

    // Gives 0 to n - 1, so n must be at least 1.
    int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Chance(30) is true for the draws 0 to 29 of 0 to 99.
    bool Chance(int percent) { return Random(100) < percent; }
    // The result refers into the list, which must not be empty. A caller that passes a braced list
    // has to copy the result within the same expression, because the list is gone after it.
    template <class T> const T& Pick(const std::vector<T>& items)
    {
        return items[std::size_t(Random(int(items.size())))];
    }

    void Log(const std::string& what)
    {
        // The number is that of the actions completed so far, so an action and the lines about its
        // boxes share one number.
        log_.push_back(std::to_string(done_) + ": " + what);
        if (log_.size() > 25)
            log_.pop_front();
    }

    // Only the first failure is reported, with the last 25 log lines; later ones may be mere
    // consequences. ADD_FAILURE() does not leave the function, so it is failed_ that makes Step()
    // and Run() stop.
    void Fail(const std::string& what)
    {
        if (failed_)
            return;
        failed_ = true;
        std::string trail;
        for (const std::string& line : log_)
            trail += "  " + line + "\n";
        ADD_FAILURE() << what << "\nlast actions:\n" << trail;
    }

    // The cast is unchecked and relies on the widget behind a TEdit being a LineEdit.
    static LineEdit* Line(TEdit* edit) { return static_cast<LineEdit*>(QtWidget(edit)); }

    // Each press of a button is judged against what its texts call for.
    void Wire()
    {
        // Mouse and keyboard presses both end in OnClick, so one wrapper judges both. It is put on
        // once per window; a second layer would record each expectation twice.
        const auto wrap = [this](TButton* button, std::function<void()> expect) {
            // The old handler is copied into the lambda before the assignment replaces it.
            button->OnClick = [this, button, expect, original = button->OnClick](TObject* sender) {
                pressed_ = button;
                // Must come before the original handler, which may change the fields and Plot that
                // the expectation is read from.
                expect();
                original(sender);
            };
        };
        wrap(Form1->Button1, [this] { ExpectOk(); });
        wrap(Form1->Button3, [this] { ExpectNewInput(); });
        wrap(Form1->Button2, [this] { expected_.push_back(Box::Confirm); });
    }

    // Follows the order in which the texts count: t first, and a only once t is accepted. Each way
    // out leaves the box to expect, if any, and the checks for what the press may and may not have
    // changed.
    void ExpectOk()
    {
        const QString tText = Line(Form1->Edit1)->text(), aText = Line(Form1->Edit2)->text();
        // A copy, because Plot itself will have moved on by the time the checks run.
        const PlotState before = Plot;
        const TReading t = ReadT(tText);
        const AReading a = ReadA(aText);
        Log("  OK with t \"" + Shown(tText).toStdString() + "\", a \"" + Shown(aText).toStdString() + "\"");
        // Holds its values by copy, since it is called after this function has returned. tUpper is
        // compared bit by bit, which tells 0.0 from -0.0 and would let a NaN equal itself.
        const auto unchanged = [this, before](bool tUpperToo) {
            if (Plot.a != before.a)
                Fail("a changed though its text was not read");
            if (tUpperToo && std::bit_cast<quint64>(Plot.tUpper) != std::bit_cast<quint64>(before.tUpper))
                Fail("tUpper changed on overflow");
        };
        switch (t.verdict) {
        case Verdict::Unsure:
            ++okOutcome_["t too near a limit to judge"];
            resyncImage_ = true;
            expected_.push_back(Box::Unknown);  // whatever comes, as long as it is one of ours
            return;
        // An overflow must leave both a and tUpper as they were.
        case Verdict::Overflow:
            ++okOutcome_["t overflows"];
            expected_.push_back(Box::Overflow);
            checks_.push_back([unchanged] { unchanged(true); });
            return;
        case Verdict::Rejected:
            ++okOutcome_["t rejected"];
            expected_.push_back(Box::TMessage);
            checks_.push_back([=, this] {
                // A rejected t may still have stored the number read before the offending
                // character, so only a has to be unchanged.
                unchanged(false);
                // "12,5" must leave tUpper above zero, "0.0x" must leave it at zero. Written as
                // !(x >= 0.0), the test catches NaN too.
                if (!(Plot.tUpper >= 0.0) || (Plot.tUpper > 0.0) != t.partialPositive)
                    Fail("tUpper " + std::to_string(Plot.tUpper) + " after a rejected t");
            });
            return;
        case Verdict::Accepted: break;
        }
        // Queued before a is looked at: an accepted t has to be stored even when a is then
        // rejected.
        checks_.push_back([=, this] {
            if (!Matches(Plot.tUpper, t.value))
                Fail("tUpper " + std::to_string(Plot.tUpper) + " does not match the accepted t");
        });
        // The drawing area keeps its expected state, so after "Nové zadání" a rejected a leaves it
        // hidden.
        if (!a.accepted) {
            ++okOutcome_["a rejected"];
            expected_.push_back(Box::AMessage);
            return;
        }
        ++okOutcome_["both accepted"];
        imageVisible_ = true;
        checks_.push_back([=, this] {
            if (Plot.a != a.value)
                Fail("a is " + std::to_string(Plot.a) + ", expected " + std::to_string(a.value));
        });
    }

    // The hidden state is noted at once; the values and the empty fields can only be checked after
    // the original handler has done its work.
    void ExpectNewInput()
    {
        imageVisible_ = false;
        checks_.push_back([this] {
            if (Plot.t != -90.0 || Plot.tUpper != 0.0 || Plot.a != 0)
                Fail("\"Nové zadání\" left t " + std::to_string(Plot.t) + ", tUpper " + std::to_string(Plot.tUpper) +
                     ", a " + std::to_string(Plot.a));
            if (!Line(Form1->Edit1)->text().isEmpty() || !Line(Form1->Edit2)->text().isEmpty())
                Fail("\"Nové zadání\" left text in a field");
        });
    }

    // ---- Boxes

    void AnswerBox()
    {
        if (answering_)
            return;
        // Null when no modal window is open, which is the usual case between actions.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // A box seen for the first time is recorded once and then answered in the same call. Even
        // an unexpected one gets an answer, so that the action waiting on it can return.
        if (box != box_) {
            box_ = box;
            boxKind_ = Classify(*box);
            ++boxCount_[Name(boxKind_)];
            seen_.push_back(boxKind_);
            if (boxKind_ == Box::Unknown)
                Fail("unexpected box \"" + box->windowTitle().toStdString() + "\": " + box->text().toStdString());
            // Checked here as well because Step() cannot look until the box has closed.
            if (std::isnan(Plot.tUpper))
                Fail("tUpper is NaN while a box is open");
        } else if (boxKind_ == Box::Confirm || boxKind_ == Box::Unknown) {
            // Its buttons press themselves a moment after their key; a
            // question still open long after its answer is a fault.
            if (answeredAt_.elapsed() > 3000) {
                Fail("the box stayed open after its answer");
                // Closes the box by force, so that the waiting action returns and the run can end.
                box->done(QMessageBox::No);
            }
            return;
        } else if (answeredAt_.elapsed() < 20) {
            return;  // an "OK" box that took a key it does not know is asked again
        }

        answering_ = true;
        (void)WaitForBoxActive(box, 1000);  // keys go to the box either way
        // Read before the key is sent, since the answer may close the box and move the focus.
        const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        const bool yesFocused = focused && focused->text() == QStringLiteral("&Yes");
        static const char* const Answers[] = {"Enter", "Esc", "Y", "N", "close"};
        const int answer = Random(5);
        ++answerCount_[Answers[answer]];
        switch (answer) {
        case 0: ::PressKey(*box, Qt::Key_Return); break;
        case 1: ::PressKey(*box, Qt::Key_Escape); break;
        case 2: ::PressKey(*box, Qt::Key_Y); break;
        case 3: ::PressKey(*box, Qt::Key_N); break;
        case 4: box->close(); break;
        }
        Log(std::string("  ") + Name(boxKind_) + " answered " + Answers[answer]);
        // Enter means Yes only when the Yes button had the focus, while Y means it wherever the
        // focus was. Esc, N and closing the box all count as No.
        if (boxKind_ == Box::Confirm && ((answer == 0 && yesFocused) || answer == 2))
            yes_ = true;
        // Started after the answer, so both waiting times above run from the last answer given.
        answeredAt_.start();
        answering_ = false;
    }

    // ---- Texts

    QString Chars(int count, const std::vector<QString>& alphabet)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += Pick(alphabet);
        return s;
    }

    QString Digits(int count) { return Chars(count, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}); }

    // Mixes pieces that mean something in a number with ones that do not, including a digit and a
    // space from outside ASCII.
    QString Junk(int count)
    {
        static const std::vector<QString> alphabet = {"0",
                                                      "1",
                                                      "5",
                                                      "9",
                                                      "+",
                                                      "-",
                                                      ".",
                                                      "e",
                                                      "E",
                                                      "$",
                                                      "x",
                                                      "0x",
                                                      " ",
                                                      QString::fromUtf8("č"),
                                                      QString::fromUtf8("١"),
                                                      QString(QChar(0x00A0)),
                                                      "a",
                                                      "F"};
        return Chars(count, alphabet);
    }

    // Of six equal draws, two build a text shaped like a number, one gives junk, one a listed edge
    // case and two a whole number from -360 to 1080.
    QString TText()
    {
        switch (Random(6)) {
        case 0:
        case 1: {
            QString s = QString(Chance(15) ? Random(3) : 0, u' ');
            if (Chance(30))
                s += Chance(50) ? "-" : "+";
            // May add no digits at all, so that texts like "." and "e5" arise, which still count
            // as zero.
            s += Digits(Random(5));
            if (Chance(30))
                s += "." + Digits(Random(4));
            if (Chance(30)) {
                s += Chance(50) ? "e" : "E";
                if (Chance(40))
                    s += Chance(50) ? "-" : "+";
                // The listed exponents reach different outcomes: 1e400 overflows, while 1e6000 is
                // accepted as infinity.
                s += Chance(60) ? Digits(1 + Random(2))
                                : Pick<QString>({"308", "309", "400", "4931", "4933", "5119", "5120", "6000",
                                                 "99999999999999999999"});
            }
            return s;
        }
        case 2: return Junk(Random(9));
        case 3:
            return Pick<QString>({"",
                                  " ",
                                  "-",
                                  "+",
                                  ".",
                                  "30",
                                  "-30",
                                  "30 ",
                                  " 30",
                                  "12,5",
                                  "1e",
                                  "e5",
                                  "-.e1",
                                  "1.5.5",
                                  "1e400",
                                  "-1e400",
                                  "0e6000",
                                  "1e6000",
                                  "-1e6000",
                                  "1e-6000",
                                  "0x10",
                                  QString::fromUtf8("١٢"),
                                  QString(QChar(0x00A0)) + "30"});
        default: return QString::number(Random(1441) - 360);
        }
    }

    // Of five equal draws, one builds a decimal or hexadecimal shape, one gives junk, one a listed
    // edge case and two a whole number from -400 to 400.
    QString AText()
    {
        switch (Random(5)) {
        case 0: {
            QString s = Chance(10) ? " " : "";
            if (Chance(30))
                s += Chance(50) ? "-" : "+";
            if (Chance(40)) {
                s += Pick<QString>({"$", "x", "X", "0x", "0X"});
                // Up to nine digits after the prefix: none leaves a bare "$", which is rejected,
                // and nine can exceed 32 bits.
                s += Chars(Random(10), {"0", "7", "8", "9", "a", "c", "F", "f"});
            } else {
                // Up to 11 digits, one more than 2147483647 has, so some values are too large.
                s += Digits(Random(12));
            }
            return s;
        }
        case 1: return Junk(Random(9));
        case 2:
            // Both ends of the signed 32-bit range and their neighbours, with odd prefixes, spaces
            // and signs.
            return Pick<QString>({"2147483647", "2147483648", "-2147483648", "-2147483649", "$FFFFFFFF", "$100000000",
                                  "x7fffffff", "-$80000000", "0X0", "00200", "200.0", "$", "0x", " 200", "200 ", "-0"});
        default: return QString::number(Random(801) - 400);
        }
    }

    // Every variant is exactly 10,000 characters long; in the second, 2 + 9,997 + 1.
    QString BigText()
    {
        ++bigPastes_;
        switch (Random(4)) {
        case 0: return QString(10000, u'1');
        case 1: return "0." + QString(9997, u'0') + "1";
        case 2: return QString(9999, u' ') + "5";
        default: return Chars(10000, {"1", "0", ".", "e", "-", " ", "\t", "x"});
        }
    }

    // ---- Actions

    void Type(TEdit* edit, const QString& text)
    {
        QWidget* w = QtWidget(edit);
        QTest::mouseClick(w, Qt::LeftButton);
        // In the other quarter of cases the new text goes in among the old, wherever the click
        // left the caret.
        if (Chance(75)) {
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Delete);
        }
        for (const QChar c : text) {
            const char ascii = c.toLatin1();
            // Characters outside ASCII are sent as an unknown key that carries the character as
            // its text.
            const bool plain = c.unicode() < 0x80 && ascii != 0;
            QTest::sendKeyEvent(QTest::Click, w, plain ? QTest::asciiToKey(ascii) : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }

    void Paste(TEdit* edit, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QWidget* w = QtWidget(edit);
        QTest::mouseClick(w, Qt::LeftButton);
        const bool replace = Chance(70);
        if (replace)
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        // Only a paste over the whole selection has a result known in advance; otherwise it
        // depends on the old text and the caret.
        if (replace && Line(edit)->text() != text)
            Fail("the paste did not arrive whole: " + Shown(Line(edit)->text()).toStdString());
    }

    // Null when the focus is elsewhere, for instance in a field, where Enter and Space must press
    // no button.
    TButton* FocusedButton() const
    {
        const QWidget* focus = QApplication::focusWidget();
        for (TButton* b : {Form1->Button1, Form1->Button2, Form1->Button3})
            if (QtWidget(b) == focus)
                return b;
        return nullptr;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        // With no focused widget the key goes to the window itself.
        QTest::keyClick(target ? target : QtWidget(Form1), key, modifiers);
    }

    void Act()
    {
        // The weights add up to 85. "click Konec" and "close window" have 1 each, so windows
        // usually live through many actions before the question comes up.
        static const std::vector<std::pair<const char*, int>> Weights = {
            {"type t", 14},     {"type a", 12},      {"paste", 4}, {"click OK", 12}, {"click Nové zadání", 5},
            {"click Konec", 1}, {"close window", 1}, {"Tab", 9},   {"Shift+Tab", 7}, {"Enter", 9},
            {"Space", 5},       {"Esc", 3},          {"wait", 3}};
        int total = 0;
        for (const auto& w : Weights)
            total += w.second;
        // Walks down the weights: a draw of 28 loses 14 and then 12, and the 2 left is below 4, so
        // the action is "paste".
        int r = Random(total);
        std::string action;
        for (const auto& w : Weights) {
            if (r < w.second) {
                action = w.first;
                break;
            }
            r -= w.second;
        }
        ++actionCount_[action];

        if (action == "type t" || action == "type a") {
            TEdit* edit = action == "type t" ? Form1->Edit1 : Form1->Edit2;
            const QString text = action == "type t" ? TText() : AText();
            Log(action + " \"" + Shown(text).toStdString() + "\"");
            Type(edit, text);
        } else if (action == "paste") {
            TEdit* edit = Chance(50) ? Form1->Edit1 : Form1->Edit2;
            // The text is chosen without regard to the field, so a text made for t can land in a
            // and the other way round.
            QString text = Chance(20) ? BigText() : (Chance(50) ? TText() : AText());
            // The tab can land at any position, both ends included.
            if (Chance(30))
                text.insert(Random(int(text.size()) + 1), u'\t');
            Log(std::string("paste into ") + edit->Name + " \"" + Shown(text).toStdString() + "\"");
            Paste(edit, text);
        } else if (action.rfind("click ", 0) == 0) {
            TButton* button = action == "click OK" ? Form1->Button1
                : action == "click Nové zadání"    ? Form1->Button3
                                                   : Form1->Button2;
            Log(action);
            expectedPress_ = button;
            QTest::mouseClick(QtWidget(button), Qt::LeftButton);
        } else if (action == "close window") {
            Log(action);
            // Closing the window goes through no button, so the wrapper cannot note the expected
            // question; it is noted here.
            expected_.push_back(Box::Confirm);
            QtWidget(Form1)->close();
        } else if (action == "Enter" || action == "Space") {
            // Taken before the key is sent, because the press may move the focus.
            expectedPress_ = FocusedButton();
            Log(action + " on " + (expectedPress_ ? expectedPress_->Name : std::string("no button")));
            Key(action == "Enter" ? Qt::Key_Return : Qt::Key_Space);
        } else if (action == "Tab") {
            Log(action);
            Key(Qt::Key_Tab);
        } else if (action == "Shift+Tab") {
            Log(action);
            Key(Qt::Key_Tab, Qt::ShiftModifier);
        } else if (action == "Esc") {
            Log(action);
            // Expects neither a press nor a box: Esc must do nothing in the window.
            Key(Qt::Key_Escape);
        } else {
            Log(action);
        }
    }

    // One action, then its checks; the next is scheduled unless the program
    // has ended.
    void Step()
    {
        if (failed_ || done_ >= Actions) {
            // Set before the loop is told to stop, for Run() to find when it returns.
            harnessEnded_ = true;
            QCoreApplication::exit(0);
            return;
        }
        if (!started_) {
            // The first activation of a fresh window puts t to -70 and the
            // caret into the t field.
            started_ = true;
            if (!QTest::qWaitForWindowActive(QtWidget(Form1), 5000))
                Fail("the fresh window was never activated");
            else if (Plot.t != -70.0 || QApplication::focusWidget() != QtWidget(Form1->Edit1))
                Fail("a fresh window did not start at t = -70 with the caret in the t field");
        }
        // The list was emptied after the last comparison, so anything in it came up with no action
        // to cause it.
        if (!seen_.empty())
            Fail(std::string("a box came up between actions: ") + Name(seen_.front()));
        if (failed_) {
            // Goes just one call deep: failed_ is set, so the call takes the branch that ends the
            // loop.
            Step();
            return;
        }

        // Cleared before the action, since the handlers it sets off fill these in.
        expected_.clear();
        checks_.clear();
        expectedPress_ = pressed_ = nullptr;
        yes_ = resyncImage_ = false;

        Act();
        ++done_;

        // Catches both a press that did not arrive and a button that went off without being meant.
        if (pressed_ != expectedPress_)
            Fail(std::string("pressed ") + (pressed_ ? pressed_->Name : "nothing") + ", expected " +
                 (expectedPress_ ? expectedPress_->Name : "nothing"));
        bool boxesMatch = seen_.size() == expected_.size();
        // Number and order both count. An expected Unknown is met by any known box, but not by an
        // unknown one.
        for (std::size_t i = 0; boxesMatch && i < seen_.size(); ++i)
            boxesMatch = expected_[i] == Box::Unknown ? seen_[i] != Box::Unknown : seen_[i] == expected_[i];
        if (!boxesMatch) {
            std::string seen, expected;
            for (Box b : seen_)
                seen += std::string(" ") + Name(b);
            for (Box b : expected_)
                expected += std::string(" ") + Name(b);
            Fail("boxes seen:" + (seen.empty() ? std::string(" none") : seen) +
                 "; expected:" + (expected.empty() ? std::string(" none") : expected));
        }
        seen_.clear();
        // Run only now, with the handlers finished and their boxes answered.
        for (const auto& check : checks_)
            check();
        if (std::isnan(Plot.tUpper))
            Fail("tUpper is NaN");
        // Holds both ways: a Yes must end the program, and nothing else may.
        if (Application->Terminated() != yes_)
            Fail(yes_ ? "Yes did not end the program" : "the program ended without a Yes");
        if (resyncImage_)
            imageVisible_ = Form1->Image1->Visible();
        // Looks at both the control's own flag and the Qt widget, which could disagree with each
        // other.
        if (Form1->Image1->Visible() != imageVisible_ || QtWidget(Form1->Image1)->isHidden() == imageVisible_)
            Fail(imageVisible_ ? "the drawing area is hidden" : "the drawing area is shown");

        if (Application->Terminated() && !failed_) {
            ++endings_;
            Log("program ended; a fresh window follows");
            return;  // the program's own quit request ends Application->Run()
        }
        // A pause of 0 to 3 ms gives the drawing timer and other pending events a turn between
        // actions.
        QTimer::singleShot(Random(4), [this] { Step(); });
    }

    // Printed after a failed run too. The counts show which boxes, answers and kinds of input the
    // seed really reached.
    void Report() const
    {
        std::printf("seed %u: %d actions in %d windows, %d ended by Yes, %d pastes of 10,000 characters\n", Seed, done_,
                    windows_, endings_, bigPastes_);
        for (const auto* table : {&actionCount_, &boxCount_, &answerCount_, &okOutcome_}) {
            for (const auto& [name, count] : *table)
                std::printf("  %-28s %5d\n", name.c_str(), count);
            std::printf("\n");
        }
    }
};

}  // namespace

TEST(Monkey, ThousandsOfRandomActionsKeepTheProgramSound)
{
    // Failures are recorded inside the run by Fail(), so nothing is left to check after it.
    Monkey monkey;
    monkey.Run();
}

// A few worked examples, to trust the judge before it judges.
TEST(Monkey, ReadingsFollowTheGrammar)
{
    // partialPositive tells whether the number read before a rejection was above zero.
    struct TRow {
        const char* text;
        Verdict verdict;
        ValueClass value;
        bool partialPositive;
    };
    // "30 " and "1e" are rejected after a positive number has been read, "0.0x" after a zero, and
    // " -" before any digit.
    const TRow tRows[] = {
        {"30", Verdict::Accepted, ValueClass::Positive, false},
        {" -12.5e-1", Verdict::Accepted, ValueClass::Negative, false},
        {".", Verdict::Accepted, ValueClass::Zero, false},
        {"e5", Verdict::Accepted, ValueClass::Zero, false},
        {"0e6000", Verdict::Accepted, ValueClass::Zero, false},
        {"1e6000", Verdict::Accepted, ValueClass::PlusInfinity, false},
        {"1e-6000", Verdict::Accepted, ValueClass::Zero, false},
        {"1e400", Verdict::Overflow, ValueClass::Unknown, false},
        {"", Verdict::Rejected, ValueClass::Unknown, false},
        {" -", Verdict::Rejected, ValueClass::Unknown, false},
        {"30 ", Verdict::Rejected, ValueClass::Unknown, true},
        {"12,5", Verdict::Rejected, ValueClass::Unknown, true},
        {"0.0x", Verdict::Rejected, ValueClass::Unknown, false},
        {"1e", Verdict::Rejected, ValueClass::Unknown, true},
    };
    for (const TRow& row : tRows) {
        const TReading r = ReadT(QString::fromUtf8(row.text));
        EXPECT_EQ(r.verdict, row.verdict) << row.text;
        EXPECT_EQ(r.value, row.value) << row.text;
        EXPECT_EQ(r.partialPositive, row.partialPositive) << row.text;
    }
    // The 400 digits alone exceed a double, so the overflow comes before the stray "x" can be
    // rejected.
    EXPECT_EQ(ReadT(QString(400, u'1') + "x").verdict, Verdict::Overflow);  // the partial value is too big

    struct ARow {
        const char* text;
        bool accepted;
        std::int32_t value;
    };
    // Hexadecimal may fill all 32 bits, so "$FFFFFFFF" is -1, while "$100000000" needs a 33rd.
    // Decimal stops at the signed limits: 2147483648 is refused.
    const ARow aRows[] = {
        {"200", true, 200},
        {"$C8", true, 200},
        {"x1F", true, 31},
        {"0x10", true, 16},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"$FFFFFFFF", true, -1},
        {"-$1", true, -1},
        {"$100000000", false, 0},
        {"200.0", false, 0},
        {" 7", true, 7},
        {"7 ", false, 0},
        {"0x", false, 0},
        {"", false, 0},
    };
    for (const ARow& row : aRows) {
        const AReading r = ReadA(QString::fromUtf8(row.text));
        EXPECT_EQ(r.accepted, row.accepted) << row.text;
        // For a rejected text the value in the row is only a filler and is not compared.
        if (row.accepted) {
            EXPECT_EQ(r.value, row.value) << row.text;
        }
    }
}
