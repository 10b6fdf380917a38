#include "platform/TApplication.h"

#include <fpu_control.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include "common/FocusRecord.h"
#include "common/Pacing.h"
#include "common/Toolkit.h"
#include "qt/ModalBox.h"
#include "qt/Native.h"
#include "qt/QtString.h"
#include "qt/Typeface.h"
#include "rtl/SysUtils.h"

namespace {

// The session's end reaches the program as a request to quit (the session
// manager's Die). The program then ends, with exit code 0 and without a
// question: the session is going either way, and where the user was to be
// asked, that has happened before (QueryEndSession).
class SessionEnd final : public QObject {
public:
    explicit SessionEnd(TApplication& app) : app_(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        app_.Terminate();
        return true;
    }

private:
    TApplication& app_;
};

}  // namespace

void Toolkit::StartApplication(TApplication& app)
{
    app.native_ = new NativeApplication;
    NativeApplication& native = *app.native_;
    QApplication::setApplicationName(ToQString(app.title_));
    QGuiApplication::setDesktopFileName(QStringLiteral("lemniskata"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The window has a font of its own (WindowFont); the message boxes take
    // the application's, which starts in the same face and height.
    QFont font = QApplication::font();
    font.setFamily(UiFamily());
    font.setPixelSize(11);
    QApplication::setFont(font);
    // Without any font Qt draws every character as a box, and says nothing.
    if (QFontDatabase::families().isEmpty() || !QFontMetrics(WindowFont(11)).inFont(QLatin1Char('a'))) {
        WriteErrorLine(app.title_ + u": no usable font is installed: every text will show as empty boxes");
    }

    // Log-off or shut-down: the same question as any other close, and a
    // desktop that restores sessions does not start the program again.
    native.session = std::make_unique<QObject>();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, native.session.get(), [&app](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
        if (manager.allowsInteraction() && !app.QueryEndSession())
            manager.cancel();
    });
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, native.session.get(),
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    native.sessionEnd = std::make_unique<SessionEnd>(app);
    qApp->installEventFilter(native.sessionEnd.get());
}

void Toolkit::EndApplication(TApplication& app)
{
    delete app.native_;
    app.native_ = nullptr;
}

int Toolkit::RunLoop(TApplication& /*app*/) { return QApplication::exec(); }

// Posted, so the handler that asked finishes first; then the loop ends.
void Toolkit::PostQuit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void Toolkit::QuitNow(int exitCode) { QCoreApplication::exit(exitCode); }

void Toolkit::WriteErrorLine(std::u16string_view line)
{
    std::fprintf(stderr, "%s\n", ToQString(line).toLocal8Bit().constData());
    std::fflush(stderr);
}

std::u16string_view Toolkit::LineBreak() { return u"\n"; }

namespace {

// "title: text" on stderr, one line.
void Say(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// What stands in the way of a window, going by what Qt was asked for and by
// its list of the window systems it has (the tail of its fatal message).
QStringList MissingWindowSystem(const QString& fatal)
{
    const QLatin1String listed("Available platform plugins are:");
    QStringList available;
    if (const qsizetype at = fatal.indexOf(listed); at >= 0) {
        for (const QString& name : fatal.mid(at + listed.size()).split(QLatin1Char(','), Qt::SkipEmptyParts))
            available << name.trimmed().remove(QLatin1Char('.'));
    }
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    QStringList askedNames;  // "wayland;xcb", each name possibly with ":options"
    for (const QString& entry : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        askedNames << entry.section(QLatin1Char(':'), 0, 0);
    const auto isAvailable = [&](const QString& name) { return available.contains(name); };
    if (!askedNames.isEmpty() && !available.isEmpty() &&
        std::none_of(askedNames.begin(), askedNames.end(), isAvailable))
        return {QStringLiteral("cannot open a window: there is no window system \"%1\" (QT_QPA_PLATFORM)").arg(asked),
                QStringLiteral("the window systems there are: %1").arg(available.join(QLatin1String(", ")))};

    const QString x = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (askedNames.isEmpty() && x.isEmpty() && wayland.isEmpty())
        return {
            QStringLiteral("cannot open a window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)")};
    if (!askedNames.isEmpty() && askedNames.first().startsWith(QLatin1String("wayland")))
        return {QStringLiteral("cannot open a window: no Wayland compositor answers at \"%1\"")
                    .arg(wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland)};
    if (x.isEmpty())
        return {QStringLiteral("cannot open a window: no X display is set (DISPLAY)")};
    return {QStringLiteral("cannot open a window: the X display \"%1\" cannot be opened").arg(x)};
}

// Qt reports a window system it cannot open with a fatal message, which
// aborts the process with advice to reinstall it. While Qt's application
// object is made, its messages are held back: on a fatal one the program
// says in its own words what is missing and ends with exit code 1; otherwise
// they go out as usual once the display is known to be usable.
class StartupMessages {
public:
    explicit StartupMessages(QString title) : title_(std::move(title))
    {
        active_ = this;
        previous_ = qInstallMessageHandler(Hold);
    }
    ~StartupMessages() { Release(false); }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    void Release(bool replay)
    {
        if (active_ != this)
            return;
        qInstallMessageHandler(previous_);
        active_ = nullptr;
        if (replay)
            for (const Held& m : held_)
                previous_(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
        held_.clear();
    }

private:
    struct Held {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        StartupMessages& self = *active_;
        if (type != QtFatalMsg) {
            self.held_.push_back({type, context.file, context.line, context.function, context.category, text});
            return;
        }
        for (const QString& line : MissingWindowSystem(text))
            Say(self.title_, line);
        std::_Exit(1);
    }

    static inline StartupMessages* active_ = nullptr;
    QString title_;
    QtMessageHandler previous_ = nullptr;
    std::vector<Held> held_;
};

// When the X server goes away under a running program, Qt's X11 plugin says
// so in its own words and ends the process with exit code 1. The program
// says it in its own words instead; every other message goes out as usual.
class LostDisplayMessage {
public:
    explicit LostDisplayMessage(QString title) : title_(std::move(title))
    {
        active_ = this;
        previous_ = qInstallMessageHandler(Handle);
    }
    ~LostDisplayMessage()
    {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    LostDisplayMessage(const LostDisplayMessage&) = delete;
    LostDisplayMessage& operator=(const LostDisplayMessage&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LostDisplayMessage& self = *active_;
        if (text.startsWith(QLatin1String("The X11 connection broke"))) {
            Say(self.title_,
                QStringLiteral("the connection to the X display \"%1\" broke: the X server has gone away")
                    .arg(qEnvironmentVariable("DISPLAY")));
            return;
        }
        self.previous_(type, context, text);
    }

    static inline LostDisplayMessage* active_ = nullptr;
    QString title_;
    QtMessageHandler previous_ = nullptr;
};

// Qt draws on 15 bits per pixel and more; on a display of 256 colours it
// cannot draw a window at all.
constexpr int LeastDepth = 15;

}  // namespace

int RunApplication(int argc, char* argv[], const std::function<void()>& body)
{
    // Extended precision, round to nearest, every exception masked: errors
    // that matter are checked where they can arise.
    fpu_control_t cw = _FPU_DEFAULT;
    _FPU_SETCW(cw);

    // Nothing is taken from the command line: Qt sees only the program name.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    const QString name = ToQString(DefaultTitle(FromQString(QString::fromLocal8Bit(argc > 0 ? argv[0] : ""))));
    StartupMessages startup(name);
    QApplication qt(qtArgc, qtArgv);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < LeastDepth) {
        Say(name,
            QStringLiteral("cannot open a window: the display has only %1 bits per pixel, and at least %2 are needed")
                .arg(screen->depth())
                .arg(LeastDepth));
        return 1;
    }
    startup.Release(true);
    const LostDisplayMessage lostDisplay(name);
    const QString exePath = QCoreApplication::applicationFilePath();

    return RunEntryRoutine(FromQString(exePath), FromQString(exePath.section(QLatin1Char('/'), -1)), body);
}
