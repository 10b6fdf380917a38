#include "platform/TApplication.h"

#include <fpu_control.h>

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSessionManager>
#include <QTimer>

#include "platform/ModalBox.h"
#include "platform/Pacing.h"
#include "platform/QtString.h"
#include "platform/Typeface.h"
#include "rtl/SysUtils.h"

TApplication* Application = nullptr;

namespace {

// Installed once the user has agreed to end the session.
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

QString PreferredFamily(const QStringList& installed)
{
    for (const char* name : {"MS Sans Serif", "Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L"}) {
        const QLatin1String wanted(name);
        for (const QString& family : installed) {
            // A face offered by several foundries is listed once per foundry: "Nimbus Sans [urw]".
            const qsizetype foundry = family.indexOf(QLatin1String(" ["));
            const QStringView bare = QStringView(family).first(foundry < 0 ? family.size() : foundry);
            if (bare.compare(wanted, Qt::CaseInsensitive) == 0)
                return QString(wanted);
        }
    }
    return {};
}

// (Looked up in the list of installed families: asking for each name by
// itself runs fontconfig's substitution rules once more for every name.)
QString UiFamily()
{
    static const QString family = [] {
        QString preferred = PreferredFamily(QFontDatabase::families());
        if (!preferred.isEmpty())
            return preferred;
        QFont sans(QStringLiteral("Sans Serif"));
        sans.setStyleHint(QFont::SansSerif);
        return QFontInfo(sans).family();
    }();
    return family;
}

QFont WindowFont(int pixelSize)
{
    QFont font(UiFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

String DefaultTitle(std::u16string_view exePath)
{
    const auto slash = exePath.find_last_of(u"/\\");
    std::u16string_view name = slash == std::u16string_view::npos ? exePath : exePath.substr(slash + 1);
    name = name.substr(0, name.find(u'.'));
    String title(name);
    if (!title.empty()) {
        const QString rest = ToQString(std::u16string_view(title).substr(1)).toLower();
        title = title.substr(0, 1) + FromQString(rest);
    }
    return title;
}

String ErrorBoxText(std::string_view message)
{
    String text = FromQString(QString::fromUtf8(message.data(), qsizetype(message.size())));
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

TApplication::TApplication(std::u16string_view exePath)
    : TComponent(nullptr), title_(DefaultTitle(exePath)), pacing_(std::make_unique<Pacing>())
{
    Application = this;
    QApplication::setApplicationName(ToQString(title_));
    QGuiApplication::setDesktopFileName(QStringLiteral("lemniskata"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The window has a font of its own (WindowFont); the message boxes take
    // the application's, which starts in the same face and height.
    QFont font = QApplication::font();
    font.setFamily(UiFamily());
    font.setPixelSize(11);
    QApplication::setFont(font);

    // Log-off or shut-down: the same question as any other close, and a
    // desktop that restores sessions does not start the program again.
    session_ = std::make_unique<QObject>();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, session_.get(), [this](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
        if (manager.allowsInteraction() && !QueryEndSession())
            manager.cancel();
    });
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, session_.get(),
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
}

TApplication::~TApplication()
{
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    terminated_ = false;
    exitCode_ = 0;
    if (mainForm_)
        mainForm_->Show();
    exitCode_ = QApplication::exec();
}

void TApplication::Terminate()
{
    // Posted, so the handler that asked finishes first; then the loop ends.
    terminated_ = true;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void TApplication::MainWindowLost()
{
    if (terminated_ && exitCode_ != 0)
        return;
    std::fprintf(stderr, "%s: the main window was destroyed by another program\n",
                 ToQString(title_).toLocal8Bit().constData());
    std::fflush(stderr);
    terminated_ = true;
    exitCode_ = 1;
    QCoreApplication::exit(1);
}

bool TApplication::QueryEndSession()
{
    const bool consent = !mainForm_ || mainForm_->CloseQuery();
    if (!consent)
        sessionEnd_.reset();
    else if (!sessionEnd_) {
        // The session's end reaches the program as a request to quit, which
        // would close, and so ask about, every window once more.
        sessionEnd_ = std::make_unique<SessionEnd>(*this);
        qApp->installEventFilter(sessionEnd_.get());
    }
    return consent;
}

void TApplication::Call(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception("Unknown error"));
    }
}

void TApplication::HandleException(const std::exception& error)
{
    ModalBox box(QMessageBox::Critical, ToQString(title_), ToQString(ErrorBoxText(error.what())), QMessageBox::Ok);
    box.Run();
}

bool TApplication::NoteFocusedWindow(const QWidget* window)
{
    if (focusedWindow_ == window)
        return false;
    focusedWindow_ = window;
    return true;
}

void TApplication::FormDestroyed(const TForm& form)
{
    if (focusedWindow_ == form.Widget())
        focusedWindow_ = nullptr;
    if (mainForm_ == &form)
        mainForm_ = nullptr;
}

namespace {

void ShowApplicationError(const std::exception& error, const QString& module)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    const QString className = QString::fromLatin1(known ? known->ClassName() : "Exception");
    QString message = QString::fromUtf8(error.what());
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    const QString text = QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
                             .arg(className, module)
                             .arg(quintptr(__builtin_return_address(0)), 16, 16, QLatin1Char('0'))
                             .arg(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(ButtonText(QMessageBox::Ok));
    box.exec();
}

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
    QApplication qt(qtArgc, qtArgv);
    const QString exePath = QCoreApplication::applicationFilePath();

    int exitCode = 0;
    {
        TApplication app(FromQString(exePath));
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
            ShowApplicationError(error, exePath.section(QLatin1Char('/'), -1));
            exitCode = 1;
        }
    }
    return exitCode;
}
